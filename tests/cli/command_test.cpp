// The `efx` command as a user meets it: exit status, one clear line, outputs whole or not at all.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "tests/support/fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string err;
};

Result efx(const std::string& args) {
  static int call = 0;
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string err_file = testing::TempDir() + "efx_stderr_" + test->name() + "_" +
                               std::to_string(::getpid()) + "_" + std::to_string(++call) + ".txt";
  const std::string command =
      std::string(EFX_COMMAND) + " " + args + " 2>" + err_file + " >/dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(err_file);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(err_file.c_str());
  return {WEXITSTATUS(raw), err};
}

class Command : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process's own: the same tests of other checkouts may run beside it.
    dir_ = testing::TempDir() + "efx_cli_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
    photo_ = dir_ + "photo.png";
    cv::imwrite(photo_, efx_test::photo({64, 48}));
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_, photo_;
};

TEST_F(Command, RunsAnEffectQuietly) {
  const Result r = efx("run glow " + photo_ + " -o " + dir_ + "glow.png");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(cv::imread(dir_ + "glow.png").size(), cv::Size(64, 48));
}

TEST_F(Command, BadInputGivesOneLineAndStatusOne) {
  // A JPEG cut short.
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", efx_test::photo({64, 48}), jpeg);
  std::ofstream(dir_ + "cut.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()),
             static_cast<std::streamsize>(jpeg.size() / 2));
  cv::imwrite(dir_ + "small_scene.png", efx_test::photo({100, 100}));
  const struct {
    std::string args, message;
  } cases[] = {
      {"run nonesuch " + photo_ + " -o OUT", "unknown effect 'nonesuch'"},
      {"run glow " + dir_ + "missing.png -o OUT", "cannot read"},
      {"run glow " + dir_ + "cut.jpg -o OUT", "cut short"},
      {"run glow " + photo_ + " --unset intensity -o OUT", "parameter 'intensity' is not set"},
      {"run glow " + photo_ + " --set intensity=much -o OUT", "must be a number"},
      {"run dices " + photo_ + " --set mode=Shiny -o OUT", "unknown blend mode 'Shiny'"},
      {"run dices " + photo_ + " --slot backgroundImg=" + dir_ + "small_scene.png -o OUT",
       "needs 814 x 700"},
      {"run glow " + photo_ + " -o " + dir_ + "no/such/folder/out.png", "cannot write"},
  };
  const std::string out = dir_ + "kept.png";
  for (const auto& c : cases) {
    std::ofstream(out) << "what stood there";
    std::string args = c.args;
    if (const auto at = args.find("OUT"); at != std::string::npos) {
      args.replace(at, 3, out);
    }
    const Result r = efx(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    std::ifstream kept(out);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "what stood there") << "a failed run leaves the output as it was";
  }
}

TEST_F(Command, WrongCommandLineIsStatusTwo) {
  EXPECT_EQ(efx("run glow " + photo_).status, 2);
  EXPECT_EQ(efx("frobnicate").status, 2);
}

TEST_F(Command, WarnsOfValuesTheRunNeverRead) {
  const Result r = efx("run glow " + photo_ + " --set intensty=3 -o " + dir_ + "g.png");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("did not read --set intensty"), std::string::npos) << r.err;
}

TEST_F(Command, ShowsAndListsEveryEffect) {
  EXPECT_EQ(efx("show glow").status, 0);
  EXPECT_EQ(efx("list").status, 0);
}

}  // namespace

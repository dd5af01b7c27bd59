#include "host/runner/media.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "efx/image_layer/error.hpp"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string extension_of(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

std::vector<uchar> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw efx::Error("cannot read '" + path + "'");
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// JPEG and PNG carry an end marker: a file cut short lacks it, though the decoder would still
// hand back a partly grey picture.
bool looks_complete(const std::vector<uchar>& bytes) {
  const std::size_t n = bytes.size();
  if (n >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    for (std::size_t i = n; i >= 2 && i + 64 >= n; --i) {
      if (bytes[i - 2] == 0xFF && bytes[i - 1] == 0xD9) {
        return true;
      }
    }
    return false;
  }
  static const uchar kPng[] = {0x89, 'P', 'N', 'G'};
  if (n >= 8 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    static const uchar kEnd[] = {'I', 'E', 'N', 'D'};
    return n >= 12 && std::equal(std::begin(kEnd), std::end(kEnd), bytes.end() - 8);
  }
  return true;
}

cv::Mat to_8bit(cv::Mat picture) {
  if (picture.depth() == CV_16U) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()), 1.0 / 257);
  } else if (picture.depth() == CV_32F) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()), 255);
  } else if (picture.depth() != CV_8U) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()));
  }
  return picture;
}

std::string temporary_beside(const std::string& path, const std::string& tag = "") {
  const fs::path p(path);
  return (p.parent_path() / ("." + p.stem().string() + ".partial" + tag + p.extension().string()))
      .string();
}

std::string numbered(const std::string& pattern, int number) {
  std::vector<char> buffer(pattern.size() + 32);
  std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), number);
  return buffer.data();
}

}  // namespace

cv::Mat read_picture(const std::string& path) {
  const std::vector<uchar> bytes = read_bytes(path);
  if (bytes.empty() || !looks_complete(bytes)) {
    throw efx::Error("'" + path + "' is empty or cut short");
  }
  cv::Mat picture;
  try {
    picture = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
    if (!picture.empty() && picture.channels() != 4) {
      // Read again with the EXIF orientation applied; depth and grey kept.
      picture = cv::imdecode(bytes, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
    }
  } catch (const cv::Exception&) {
    picture.release();
  }
  if (picture.empty()) {
    throw efx::Error("'" + path + "' is not a picture that can be read");
  }
  return to_8bit(picture);
}

void write_picture(const std::string& path, const cv::Mat& picture) {
  const std::string partial = temporary_beside(path);
  bool written = false;
  try {
    written = cv::imwrite(partial, picture);
  } catch (const cv::Exception&) {
    written = false;
  }
  std::error_code error;
  if (!written) {
    fs::remove(partial, error);
    throw efx::Error("cannot write '" + path + "'");
  }
  fs::rename(partial, path, error);
  if (error) {
    fs::remove(partial, error);
    throw efx::Error("cannot write '" + path + "'");
  }
}

bool is_pattern(const std::string& path) {
  return path.find('%') != std::string::npos;
}

bool is_video_path(const std::string& path) {
  static const char* kVideo[] = {".mp4", ".avi", ".mov", ".mkv", ".webm", ".m4v", ".mpg", ".gif"};
  const std::string ext = extension_of(path);
  return is_pattern(path) ||
         std::any_of(std::begin(kVideo), std::end(kVideo), [&](const char* v) { return ext == v; });
}

struct FrameStream::Video {
  cv::VideoCapture capture;
};

FrameStream::FrameStream(std::string path) : path_(std::move(path)) {
  if (is_pattern(path_)) {
    while (fs::exists(numbered(path_, count_ + 1))) {
      ++count_;
    }
    if (count_ == 0) {
      throw efx::Error("no frames match '" + path_ + "' (counted from 1)");
    }
    return;
  }
  video_ = std::make_unique<Video>();
  if (!fs::exists(path_) || !video_->capture.open(path_)) {
    throw efx::Error("cannot read the video '" + path_ + "'");
  }
  fps_ = video_->capture.get(cv::CAP_PROP_FPS);
  if (!(fps_ > 0 && fps_ < 1000)) {
    fps_ = 25;
  }
  // Count by decoding: the container's own count is not always right.
  cv::Mat scratch;
  while (video_->capture.grab()) {
    ++count_;
  }
  video_->capture.release();
  if (count_ == 0 || !video_->capture.open(path_)) {
    throw efx::Error("the video '" + path_ + "' has no frames");
  }
}

FrameStream::~FrameStream() = default;

const cv::Mat& FrameStream::frame(int index) {
  index = std::clamp(index, 0, count_ - 1);
  if (index == at_) {
    return current_;
  }
  if (!video_) {
    current_ = read_picture(numbered(path_, index + 1));
    at_ = index;
    return current_;
  }
  if (index < at_) {
    video_->capture.release();
    video_->capture.open(path_);
    at_ = -1;
  }
  cv::Mat frame;
  while (at_ < index) {
    if (!video_->capture.read(frame)) {
      break;  // a short video repeats its last frame
    }
    ++at_;
    if (at_ == index) {
      current_ = frame.clone();
    }
  }
  at_ = index;
  if (current_.empty()) {
    throw efx::Error("cannot read frame " + std::to_string(index + 1) + " of '" + path_ + "'");
  }
  return current_;
}

struct OutputFile::Video {
  cv::VideoWriter writer;
  std::string partial;
  cv::Size size;
};

OutputFile::OutputFile(std::string path, double fps) : path_(std::move(path)), fps_(fps) {
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && !fs::is_directory(parent)) {
    throw efx::Error("cannot write '" + path_ + "': no folder '" + parent.string() + "'");
  }
}

OutputFile::~OutputFile() {
  std::error_code error;
  if (video_) {
    video_->writer.release();
    fs::remove(video_->partial, error);
  }
  for (const std::string& file : pending_) {
    fs::remove(file, error);
  }
}

void OutputFile::take(const cv::Mat& picture) {
  ++stored_;
  if (is_pattern(path_)) {
    const std::string target = numbered(path_, stored_);
    const std::string partial = temporary_beside(target);
    pending_.push_back(partial);
    if (!cv::imwrite(partial, picture)) {
      throw efx::Error("cannot write '" + target + "'");
    }
    return;
  }
  if (is_video_path(path_)) {
    cv::Mat frame = picture.channels() == 3 ? picture : cv::Mat();
    if (frame.empty()) {
      cv::Mat converted;
      if (picture.channels() == 1) {
        cv::cvtColor(picture, converted, cv::COLOR_GRAY2BGR);
      } else {
        cv::cvtColor(picture, converted, cv::COLOR_BGRA2BGR);
      }
      frame = converted;
    }
    if (!video_) {
      video_ = std::make_unique<Video>();
      video_->partial = temporary_beside(path_);
      video_->size = frame.size();
      const std::string ext = extension_of(path_);
      const int fourcc = ext == ".avi" ? cv::VideoWriter::fourcc('M', 'J', 'P', 'G')
                                       : cv::VideoWriter::fourcc('m', 'p', '4', 'v');
      if (!video_->writer.open(video_->partial, fourcc, fps_, frame.size())) {
        throw efx::Error("cannot write the video '" + path_ + "'");
      }
    }
    if (frame.size() != video_->size) {
      cv::resize(frame, frame, video_->size, 0, 0, cv::INTER_AREA);
    }
    video_->writer.write(frame);
    return;
  }
  last_ = picture;
}

void OutputFile::commit() {
  std::error_code error;
  if (stored_ == 0) {
    throw efx::Error("the effect stored no picture");
  }
  if (video_) {
    video_->writer.release();
    fs::rename(video_->partial, path_, error);
    video_.reset();
  } else if (!pending_.empty()) {
    for (std::size_t i = 0; i < pending_.size() && !error; ++i) {
      fs::rename(pending_[i], numbered(path_, static_cast<int>(i) + 1), error);
    }
    pending_.clear();
  } else {
    write_picture(path_, last_);
    if (stored_ > 1) {
      std::fprintf(stderr, "efx: note: the effect stored %d pictures; '%s' holds the last\n",
                   stored_, path_.c_str());
    }
  }
  if (error) {
    throw efx::Error("cannot write '" + path_ + "'");
  }
}

}  // namespace host

// Pictures, videos and numbered patterns on disk.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <vector>

namespace host {

// A picture file (JPEG, PNG, WebP, TIFF, PPM...) upright by its EXIF tag, 8-bit, with 1, 3 or 4
// channels. An unreadable, truncated or empty file, or one that declares more than the 2^28
// pixels an image may hold, is an `efx::Error` that names it; the size is read from the header,
// so such a file is refused before it is decoded.
cv::Mat read_picture(const std::string& path);
// The width and height that the header of a PNG, JPEG, WebP, TIFF, BMP, PBM/PGM/PPM/PAM/PFM,
// Radiance, OpenEXR, Sun raster, JPEG 2000 or DICOM file declares, read without decoding it; none
// for other kinds, a header cut short or a DICOM data set that is deflated (a file that
// `read_picture` refuses).
std::optional<cv::Size> declared_size(const std::vector<uchar>& bytes);
// Writes a picture whole or not at all: into a file beside it, then renamed. The picture is
// first brought to what the format holds (grey or colour, with alpha or without, 8-bit or float).
void write_picture(const std::string& path, const cv::Mat& picture);

// Why `path` cannot take a run's output, as one line ("cannot write 'out.xyz': unknown picture
// format '.xyz'"), or "" when it can: its format is known, its folder exists and a file can be
// made there. A run checks its output so before it starts.
std::string output_problem(const std::string& path);

// Whether a path names a video file or a numbered pattern such as in_%03d.png.
bool is_video_path(const std::string& path);
bool is_pattern(const std::string& path);

// Frames of a video or a numbered pattern (counted from 1), read one at a time.
class FrameStream {
 public:
  explicit FrameStream(std::string path);
  ~FrameStream();
  FrameStream(const FrameStream&) = delete;
  FrameStream& operator=(const FrameStream&) = delete;
  int count() const { return count_; }
  double fps() const { return fps_; }
  // Frame `index` (from 0); a stream is read forwards, so an earlier frame is read again.
  const cv::Mat& frame(int index);

 private:
  struct Video;
  std::string path_;
  int count_ = 0;
  double fps_ = 25;
  int at_ = -1;
  cv::Mat current_;
  std::unique_ptr<Video> video_;
};

// Collects the stored pictures of a run and writes them when it succeeds: a picture (the last
// one, with a note when there were more), a video at `fps`, or a numbered pattern.
class OutputFile {
 public:
  OutputFile(std::string path, double fps);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void take(const cv::Mat& picture);
  // Puts the output in place; without it, a failed run leaves what stood there.
  void commit();
  int stored() const { return stored_; }

 private:
  struct Video;
  std::string path_;
  double fps_;
  int stored_ = 0;
  cv::Mat last_;
  std::vector<std::string> pending_;  // temporary files of a pattern, in order
  std::unique_ptr<Video> video_;
};

}  // namespace host

// What every part of the reference layer shares: the images held under their handles, the host's
// slots and progress, and the rounding and checks that turn the library's numbers into pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "efx/image_layer/error.hpp"
#include "efx/image_layer/types.hpp"

namespace host {

// The most pixels one image may hold: 2^28, a 16384 x 16384 square.
inline constexpr double kMostPixels = 268435456.0;

// The host's side of slots and progress, which the runner provides.
class SlotProvider {
 public:
  virtual ~SlotProvider() = default;
  // The slot's picture; an `efx::Error` that names a missing slot.
  virtual cv::Mat load(std::string_view slot) = 0;
  virtual void store(std::string_view slot, const cv::Mat& picture) = 0;
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void begin(double fraction) = 0;
  virtual void end() = 0;
};

class LayerState {
 public:
  virtual ~LayerState() = default;

  void connect(SlotProvider* slots, ProgressSink* progress) {
    slots_ = slots;
    progress_ = progress;
  }

  // The picture of a handle, for reading only. An unknown handle is an `efx::Error`.
  //
  // Its pixels may be those of other handles' pictures (a clone, a load of the same slot, a
  // conversion to the kind it has), so nothing is ever written through it: not through a copy of
  // the header, not as the output of an OpenCV call (which takes a const cv::Mat& as readily as
  // a mutable one), not through a converter of host/pixels/kinds.hpp that gives its input back
  // when it has the kind asked for. A loaded picture lies in read-only memory, so that writing it
  // stops the run there instead of changing the photo every later load gives. What an operation
  // changes where it lies it takes from `write` or `write_from`.
  const cv::Mat& read(efx::Handle handle) const;
  // Replaces the picture of a handle (a new handle's or an existing one's).
  void put(efx::Handle handle, cv::Mat picture);
  // The picture of a held handle for writing in place: unshared first (copied unless it alone
  // holds pixels that may be written).
  cv::Mat& write(efx::Handle handle);
  // The picture of `dst` for writing in place, a copy of `src`'s first when they differ: for an
  // operation that changes a picture where it lies.
  cv::Mat& write_from(efx::Handle src, efx::Handle dst);
  // Replaces the picture of a handle by the bilinear enlargement of the float `source` to
  // `size` (as `pixels::fitted` makes it), made when the picture is first read or written. Until
  // then an operation may read the enlargement row by row from `enlargement`, so that a
  // 4000 x 3000 photo doubled in float colour (576 MB) need not be held whole.
  void put_enlarged(efx::Handle handle, cv::Mat source, cv::Size size);
  struct Enlargement {
    cv::Mat source;
    cv::Size size;
  };
  // The enlargement a handle's picture is still to be made from, or nullptr.
  const Enlargement* enlargement(efx::Handle handle) const;
  // Whether a handle holds a picture loaded from a slot (a photo, a texture).
  bool is_loaded(efx::Handle handle) const;
  // The size of a handle's picture, made or not.
  cv::Size size_of(efx::Handle handle) const;
  // Where rectangle `from` of `src` lands when its corner is put at `to` in `dst`, clipped to
  // the source, then to the target, both corners moving alike: the piece of the source and the
  // region of the target, unshared for writing, of the same size; both empty when nothing lands.
  // The piece holds the source's pixels, so writing the region never changes it, even when src
  // is dst or shares its pixels.
  struct Landing {
    cv::Mat piece, region;
  };
  Landing landing(efx::Handle src, efx::Handle dst, efx::Rect from, efx::Point to);
  // The weight laid by `blendTo` since the last other write; created at zero.
  cv::Mat& weight(efx::Handle handle);
  // The tile that a tiled runner works on (`efx::CoreOps::begin_tile`), if any.
  struct TileView {
    efx::Handle picture;  // the picture being tiled
    cv::Point origin;     // the tile's corner in it
    cv::Size tile;        // the tile images' size
  };
  void open_tile(const TileView& view);
  void close_tile();
  // Where a picture lies in the picture that its operation should take as the whole: an image of
  // the open tile's size at the tile's origin in the tiled picture; any other image at (0, 0)
  // of a picture of its own size.
  struct Place {
    cv::Point origin;
    cv::Size picture;
    bool in_tile = false;
  };
  Place place_of(const cv::Mat& picture) const { return place_of(picture.size()); }
  Place place_of(cv::Size size) const;
  // `make(picture)`, for an operation whose result depends on the whole picture: where `picture`
  // is the open tile as it was cut from the tiled picture, or from the whole result of an
  // earlier such step of the run, `make` runs once on that whole picture under `key` (which
  // names the operation and its arguments) and its result is cut to the tile. `make` keeps the
  // size of what it is given.
  cv::Mat through_whole(const cv::Mat& picture, const std::string& key,
                        const std::function<cv::Mat(const cv::Mat&)>& make);
  // `make(picture)`, for an operation whose result at a pixel depends on the picture near it
  // only: made on the tile as it stands, and kept in mind, so that a later `through_whole` on
  // what it made finds the whole picture by the same steps. Once that whole is made, the step is
  // cut from it in the tiles that follow. `make` keeps the size of what it is given and is kept
  // for later: it holds what it reads by value.
  cv::Mat near_step(const cv::Mat& picture, const std::string& key,
                    std::function<cv::Mat(const cv::Mat&)> make);
  // `draw(source, canvas)` on a copy of `canvas`, for a drawing whose marks depend on the whole
  // picture (where its boxes, shapes or sprites fall): where `source` is the open tile as
  // `through_whole` takes it and `canvas` is that same tile or a plane of one colour, the whole
  // picture is drawn once over the whole of such a canvas and cut to the tile.
  cv::Mat drawn_through_whole(const cv::Mat& source, const cv::Mat& canvas, const std::string& key,
                              const std::function<void(const cv::Mat&, cv::Mat&)>& draw);
  // A key for `through_whole`: the operation's name, its numbers, and the images it reads
  // besides its picture (by handle and content).
  std::string whole_key(std::string_view operation, std::initializer_list<double> numbers,
                        std::initializer_list<efx::Handle> images = {}) const;
  // The whole picture that `picture`, the open tile, was cut from: the tiled picture or a whole
  // result of `through_whole`; nullptr where `picture` is no such cut.
  const cv::Mat* whole_of(const cv::Mat& picture);
  // `measure(picture)`, a number such as a picture's peak or threshold, taken as `through_whole`
  // takes a picture: from the whole picture that the open tile was cut from, once under `key`.
  double measure_whole(const cv::Mat& picture, const std::string& key,
                       const std::function<double(const cv::Mat&)>& measure);
  // `make(whole)`, a small picture of any size that sums up the whole picture (a field at a
  // working size), made once under `key` from the whole picture that the open tile `picture`
  // was cut from; nullptr where `picture` is no such cut.
  const cv::Mat* summary_of_whole(const cv::Mat& picture, const std::string& key,
                                  const std::function<cv::Mat(const cv::Mat&)>& make);

  efx::Handle add(cv::Mat picture, bool loaded = false);
  void release(efx::Handle handle);

  // Handles still held, and the loaded ones among them.
  std::size_t held() const { return images_.size(); }
  // Held images that were created or cloned, not loaded: those the library owns.
  std::size_t owned_held() const;
  // Loads are tagged with the current frame; `release_loaded_before` reclaims the loaded images
  // of finished frames, `release_all` every image (after a run).
  void set_frame(int frame) { frame_ = frame; }
  void release_loaded_before(int frame);
  void release_all();

 protected:
  SlotProvider& slots() const;
  ProgressSink* progress() const { return progress_; }

 private:
  struct Entry {
    cv::Mat picture;
    cv::Mat weight;
    bool loaded = false;
    int frame = 0;
    Enlargement pending;  // an empty source when the picture is made
  };
  // The held entry, its picture made; or as it stands.
  Entry& entry(efx::Handle handle) const;
  Entry& entry_unmade(efx::Handle handle) const;
  // Reading makes a pending enlargement, hence the map changes under const access.
  mutable std::unordered_map<std::int64_t, Entry> images_;
  // The last picture a slot gave, in which frame, and the read-only copy of it that the loads of
  // it in that frame share.
  cv::Mat last_load_, last_guarded_;
  int last_load_frame_ = 0;
  std::int64_t next_ = 1;
  int frame_ = 0;
  SlotProvider* slots_ = nullptr;
  ProgressSink* progress_ = nullptr;
  std::optional<TileView> tile_;
  // Whole pictures made by `through_whole` for the tiled picture `wholes_of_`, by the chain of
  // keys that made them.
  std::map<std::string, cv::Mat> wholes_;
  std::map<std::string, double> measures_;
  std::map<std::string, cv::Mat> summaries_;
  efx::Handle wholes_of_;
  // The steps of `near_step` by the chain of keys that ends with them, to make their whole
  // pictures when one is needed; and what they made in the open tile, by the same chains.
  std::map<std::string, std::function<cv::Mat(const cv::Mat&)>> steps_;
  std::vector<std::pair<cv::Mat, std::string>> made_in_tile_;
  // The chain of keys whose whole picture `picture` is the open tile of ("" for the tiled
  // picture), if any; and that whole picture, made if it is still to be made.
  std::optional<std::string> chain_of(const cv::Mat& picture) const;
  const cv::Mat& whole_by(const std::string& chain);
  // The open tile's rectangle of `whole`, a picture of the tiled picture's size, as a copy.
  cv::Mat tile_of(const cv::Mat& whole) const;
};

// A finite number, or an `efx::Error` that names what it was for.
double finite(double value, const char* what);
// A count of pixels rounded to whole, or an `efx::Error` beyond 2^28 either way.
int whole(double value, const char* what);
// A size in whole pixels: rounded, at least 1, at most 2^28 pixels in all.
cv::Size pixel_size(efx::Size size);
// A rectangle in whole pixels: its edges rounded, so that rectangles that abut still abut.
cv::Rect pixel_rect(efx::Rect rect);
cv::Point pixel_point(efx::Point point);

}  // namespace host

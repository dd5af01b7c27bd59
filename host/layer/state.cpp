/*
 * Holds the images behind the handles and lets operations on one tile give results that depend on
 * the whole picture. Reads and writes go through the entry map: pixels are shared between handles
 * until `write` unshares them, and a pending enlargement is made on first use. While a tile is
 * open, a picture is traced by its pixels to a chain of keys that says which steps led to it from
 * the tiled picture. The `whole` helpers use that chain to make a whole result once, store it, and
 * cut the following tiles from it. The stored results last until another picture is tiled or
 * everything is released. The functions at the end check numbers and round them to pixels.
 */
#include "host/layer/state.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/pixels/kinds.hpp"

namespace host {

// Leaves a pending enlargement alone, so callers that replace the picture or ask for its size do
// not pay for making it.
LayerState::Entry& LayerState::entry_unmade(efx::Handle handle) const {
  auto it = images_.find(handle.id);
  if (it == images_.end()) {
    throw efx::Error("image " + std::to_string(handle.id) + " is not held by the layer");
  }
  return it->second;
}

LayerState::Entry& LayerState::entry(efx::Handle handle) const {
  Entry& held = entry_unmade(handle);
  // A non-empty source marks a picture still to be made. Clearing it afterwards frees the small
  // source and makes later calls return the picture at once.
  if (!held.pending.source.empty()) {
    held.picture = pixels::fitted(held.pending.source, held.pending.size);
    held.pending = {};
  }
  return held;
}

const cv::Mat& LayerState::read(efx::Handle handle) const {
  return entry(handle).picture;
}

// Drops a pending enlargement without making it, and the blend weight too, since that belongs to
// the picture being replaced.
void LayerState::put(efx::Handle handle, cv::Mat picture) {
  Entry& held = entry_unmade(handle);
  held.picture = std::move(picture);
  held.pending = {};
  held.weight.release();
}

void LayerState::put_enlarged(efx::Handle handle, cv::Mat source, cv::Size size) {
  // Only float sources that grow or keep their size in both directions may be deferred.
  CV_Assert(source.depth() == CV_32F && size.width >= source.cols && size.height >= source.rows);
  Entry& held = entry_unmade(handle);
  held.picture.release();
  held.weight.release();
  held.pending = {std::move(source), size};
}

// The pointer leads into the entry: reading or writing the handle makes the picture and empties
// what it points to, so use it before either.
const LayerState::Enlargement* LayerState::enlargement(efx::Handle handle) const {
  const Entry& held = entry_unmade(handle);
  return held.pending.source.empty() ? nullptr : &held.pending;
}

bool LayerState::is_loaded(efx::Handle handle) const {
  return entry_unmade(handle).loaded;
}

// Must look at the pending size first, because the picture is empty until the enlargement is made.
cv::Size LayerState::size_of(efx::Handle handle) const {
  const Entry& held = entry_unmade(handle);
  return held.pending.source.empty() ? held.picture.size() : held.pending.size;
}

namespace {

// Loads and clones share pixels until one side writes: a picture whose pixels another picture
// also holds, or that lie in memory the layer does not own (a host's own buffer given as a
// slot), is copied before it is written.
void unshare(cv::Mat& picture) {
  if (picture.data != nullptr && !pixels::sole_holder(picture)) {
    picture = picture.clone();
  }
}

}  // namespace

// The weight is dropped because it counts only what was blended since the last other write. The
// reference stays good while the handle is held, as other insertions do not move map entries.
cv::Mat& LayerState::write(efx::Handle handle) {
  Entry& held = entry(handle);
  unshare(held.picture);
  held.weight.release();
  return held.picture;
}

cv::Mat& LayerState::write_from(efx::Handle src, efx::Handle dst) {
  if (dst != src) {
    // The two entries hold the same pixels after this, so the write below finds them shared and
    // copies them; `src` stays as it was.
    put(dst, read(src));  // shared, and copied as it is unshared for the write
  }
  return write(dst);
}

LayerState::Landing LayerState::landing(efx::Handle src, efx::Handle dst, efx::Rect from,
                                        efx::Point to) {
  // Held here before the target is unshared for writing.
  const cv::Mat source = read(src);
  const cv::Rect area = pixel_rect(from);
  cv::Point at = pixel_point(to);
  cv::Mat& target = write(dst);
  const cv::Rect in_source = area & cv::Rect({0, 0}, source.size());
  // Whatever the source's edge cuts off at the top left moves the landing point by as much. A
  // `from` of (-10, 0, 50, 20) put at (5, 5) becomes 40 x 20 at (15, 5); a target 30 wide then
  // leaves 15 x 20.
  at += in_source.tl() - area.tl();
  const cv::Rect placed = cv::Rect(at, in_source.size()) & cv::Rect({0, 0}, target.size());
  if (placed.empty()) {
    return {};
  }
  // The offset of `placed` from `at` is what the target's edge cut off, and the piece skips the
  // same amount in the source.
  return {source(cv::Rect(in_source.tl() + (placed.tl() - at), placed.size())), target(placed)};
}

cv::Mat& LayerState::weight(efx::Handle handle) {
  Entry& held = entry(handle);
  if (held.weight.size() != held.picture.size()) {
    held.weight = cv::Mat::zeros(held.picture.size(), CV_32FC1);
  }
  // Unshares the picture here instead of calling `write`, which would release the weight that is
  // about to be returned.
  unshare(held.picture);
  return held.weight;
}

efx::Handle LayerState::add(cv::Mat picture, bool loaded) {
  if (loaded) {
    // The slot's picture is the host's: the layer holds a copy that nothing can write, made once
    // a frame for as long as the slot hands out the same pixels (a host may decode the next frame
    // into the buffer of the last).
    if (picture.u == last_load_.u && picture.data == last_load_.data &&
        picture.size == last_load_.size && picture.type() == last_load_.type() &&
        !picture.empty() && frame_ == last_load_frame_) {
      picture = last_guarded_;
    } else {
      // Keeping this header also keeps a counted buffer alive, so a different picture cannot be
      // allocated at the same address while it is remembered.
      last_load_ = picture;
      last_load_frame_ = frame_;
      last_guarded_ = pixels::read_only_copy(picture);
      picture = last_guarded_;
    }
  }
  // Numbers are not reused, even after release_all, so an old handle cannot come to mean a newer
  // image.
  const efx::Handle handle{next_++};
  images_.emplace(handle.id, Entry{std::move(picture), {}, loaded, frame_, {}});
  return handle;
}

void LayerState::release(efx::Handle handle) {
  images_.erase(handle.id);
}

// The given frame itself stays: with 7, loads of frame 6 go and those of frame 7 remain. Images
// that were not loaded are kept whatever their frame.
void LayerState::release_loaded_before(int frame) {
  std::erase_if(images_,
                [&](const auto& item) { return item.second.loaded && item.second.frame < frame; });
}

void LayerState::release_all() {
  last_load_.release();
  last_guarded_.release();
  images_.clear();
  tile_.reset();
  wholes_.clear();
  steps_.clear();
  made_in_tile_.clear();
  measures_.clear();
  summaries_.clear();
}

void LayerState::open_tile(const TileView& view) {
  made_in_tile_.clear();
  // The runner hands over a tile clipped to its picture; one that reaches past the edge is taken
  // as a picture of its own, so that every cut of a whole below lies inside it.
  const cv::Rect area(view.origin, view.tile);
  if ((area & cv::Rect({0, 0}, size_of(view.picture))) != area) {
    tile_.reset();
    return;
  }
  // Stored wholes serve all tiles of one picture and are dropped when another handle is tiled.
  // They are told apart by the handle, so the tiled picture must keep its pixels from tile to
  // tile.
  if (view.picture != wholes_of_) {
    wholes_.clear();
    steps_.clear();
    measures_.clear();
    summaries_.clear();
    wholes_of_ = view.picture;
  }
  tile_ = view;
}

// Only what belongs to this tile is dropped; the whole results stay for the next tile of the same
// picture.
void LayerState::close_tile() {
  tile_.reset();
  made_in_tile_.clear();
}

LayerState::Place LayerState::place_of(cv::Size size) const {
  // A tile is recognised by its size alone. With a 256 x 256 tile at (512, 0) of a 1024 x 768
  // picture, a 256 x 256 image gets that origin and size, and a 300 x 200 one is a picture of its
  // own.
  if (tile_ && size == tile_->tile) {
    return {tile_->origin, size_of(tile_->picture), true};
  }
  return {{0, 0}, size, false};
}

// Needs an open tile. The copy lets the caller change its tile without touching the stored whole.
cv::Mat LayerState::tile_of(const cv::Mat& whole) const {
  return whole(cv::Rect(tile_->origin, tile_->tile)).clone();
}

// Finds where a picture came from by comparing pixels, not handles, so a clone of the tile is
// found too. A single differing value means no match, and the callers then treat the picture as
// one of its own.
std::optional<std::string> LayerState::chain_of(const cv::Mat& picture) const {
  if (!tile_ || picture.size() != tile_->tile) {
    return std::nullopt;
  }
  // The tile lies inside the picture: it is compared where it lies in a whole, with no copy.
  const cv::Rect area(tile_->origin, tile_->tile);
  auto cut_from = [&](const cv::Mat& whole) {
    // Type and size are tested first, because cv::norm throws on pictures that do not match in
    // them.
    return whole.type() == picture.type() && whole.size() == size_of(tile_->picture) &&
           cv::norm(whole(area), picture, cv::NORM_INF) == 0;
  };
  auto same = [&](const cv::Mat& made) {
    return made.type() == picture.type() && cv::norm(made, picture, cv::NORM_INF) == 0;
  };
  // The whole picture that the tile was cut from: the tiled picture, or a whole result; else
  // what a step made of them in this tile.
  if (cut_from(read(tile_->picture))) {
    return "";
  }
  for (const auto& [made_by, whole] : wholes_) {
    if (cut_from(whole)) {
      return made_by;
    }
  }
  for (const auto& [made, made_by] : made_in_tile_) {
    if (same(made)) {
      return made_by;
    }
  }
  return std::nullopt;
}

// Makes a missing whole by going back through the chain: "\na 1\nb 2" needs "\na 1", which needs
// "", the tiled picture. Each stage is stored on the way. References into the map stay valid as
// more are added.
const cv::Mat& LayerState::whole_by(const std::string& chain) {
  if (chain.empty()) {
    return read(tile_->picture);
  }
  if (const auto it = wholes_.find(chain); it != wholes_.end()) {
    return it->second;
  }
  // A chain of steps: the whole picture before the last step, then the step.
  const std::string before = chain.substr(0, chain.rfind('\n'));
  cv::Mat whole = steps_.at(chain)(whole_by(before));
  return wholes_.emplace(chain, std::move(whole)).first->second;
}

const cv::Mat* LayerState::whole_of(const cv::Mat& picture) {
  const std::optional<std::string> chain = chain_of(picture);
  return chain ? &whole_by(*chain) : nullptr;
}

// For a picture cut into 12 tiles, `make` runs once and the 12 results are cuts of one whole, so
// they agree at the seams.
cv::Mat LayerState::through_whole(const cv::Mat& picture, const std::string& key,
                                  const std::function<cv::Mat(const cv::Mat&)>& make) {
  const std::optional<std::string> chain = chain_of(picture);
  if (!chain) {
    return make(picture);
  }
  const std::string made_by = *chain + "\n" + key;
  auto it = wholes_.find(made_by);
  if (it == wholes_.end()) {
    const cv::Mat& whole = whole_by(*chain);
    cv::Mat result = make(whole);
    // A result of another size cannot be cut at the tile's rectangle, so it is not stored and the
    // step is made on the tile alone.
    if (result.size() != whole.size()) {
      return make(picture);
    }
    it = wholes_.emplace(made_by, std::move(result)).first;
  }
  return tile_of(it->second);
}

cv::Mat LayerState::near_step(const cv::Mat& picture, const std::string& key,
                              std::function<cv::Mat(const cv::Mat&)> make) {
  const std::optional<std::string> chain = chain_of(picture);
  if (!chain) {
    return make(picture);
  }
  const std::string made_by = *chain + "\n" + key;
  // A later step may already have needed this whole in an earlier tile; cutting from it saves the
  // work.
  if (const auto it = wholes_.find(made_by); it != wholes_.end()) {
    return tile_of(it->second);
  }
  cv::Mat made = make(picture);
  if (made.size() == picture.size()) {
    // The record is a copy, so it still matches what was made if the caller's picture is changed.
    // The function is stored under the same chain, which is where whole_by looks for it.
    made_in_tile_.emplace_back(made.clone(), made_by);
    steps_.emplace(made_by, std::move(make));
  }
  return made;
}

cv::Mat LayerState::drawn_through_whole(const cv::Mat& source, const cv::Mat& canvas,
                                        const std::string& key,
                                        const std::function<void(const cv::Mat&, cv::Mat&)>& draw) {
  // Draws straight into `start`, so each caller hands over a fresh copy or a new plane.
  auto drawn_on = [&](cv::Mat start, const cv::Mat& picture) {
    draw(picture, start);
    return start;
  };
  if (!tile_ || source.size() != tile_->tile || canvas.size() != source.size()) {
    return drawn_on(canvas.clone(), source);
  }
  // The whole canvas: the whole picture where the canvas is the tile itself, else the plane.
  if (canvas.type() == source.type() && cv::norm(canvas, source, cv::NORM_INF) == 0) {
    // The suffix keeps this drawing apart from the same one made on a plain colour.
    return through_whole(source, key + " on the picture", [&](const cv::Mat& picture) {
      return drawn_on(picture.clone(), picture);
    });
  }
  // A canvas counts as one colour when the least and greatest value agree in each channel looked
  // at. Otherwise its content outside the tile is not known here, and the drawing is made on the
  // tile alone.
  std::vector<cv::Mat> planes;
  cv::split(canvas, planes);
  cv::Scalar colour;
  for (std::size_t c = 0; c < planes.size() && c < 4; ++c) {
    double least = 0, most = 0;
    cv::minMaxLoc(planes[c], &least, &most);
    if (least != most) {
      return drawn_on(canvas.clone(), source);
    }
    colour[static_cast<int>(c)] = least;
  }
  // The canvas's type and colour decide the result, so both go into the key: a white 8-bit colour
  // canvas adds " on 16 255.000000 255.000000 255.000000 0.000000".
  const std::string on = " on " + std::to_string(canvas.type()) + " " + std::to_string(colour[0]) +
                         " " + std::to_string(colour[1]) + " " + std::to_string(colour[2]) + " " +
                         std::to_string(colour[3]);
  // If the source cannot be traced to a whole, this runs on the tile itself, and the new plane
  // equals the canvas given.
  return through_whole(source, key + on, [&](const cv::Mat& picture) {
    return drawn_on(cv::Mat(picture.size(), canvas.type(), colour), picture);
  });
}

std::string LayerState::whole_key(std::string_view operation, std::initializer_list<double> numbers,
                                  std::initializer_list<efx::Handle> images) const {
  std::string key(operation);
  for (const double n : numbers) {
    std::array<char, 32> text{};
    // Seventeen digits tell any two different doubles apart. The longest such text takes 25
    // characters with its space, so 32 are enough.
    std::snprintf(text.data(), text.size(), " %.17g", n);
    key += text.data();
  }
  for (const efx::Handle image : images) {
    const cv::Mat& picture = read(image);
    const cv::Scalar sum = cv::sum(picture);
    // The id alone would miss a picture replaced under the same handle, so size and a weighted sum
    // are added. The weights tell channels apart: 10 in the first gives 10, in the second 30.
    key += " #" + std::to_string(image.id) + ":" + std::to_string(picture.cols) + "x" +
           std::to_string(picture.rows) + ":" + std::to_string(sum[0] + 3 * sum[1] + 7 * sum[2]);
  }
  return key;
}

// Every tile of a picture gets the same number, taken from the whole; a measure of each tile would
// differ and show at the seams. A picture that cannot be traced is measured as it is.
double LayerState::measure_whole(const cv::Mat& picture, const std::string& key,
                                 const std::function<double(const cv::Mat&)>& measure) {
  const std::optional<std::string> chain = chain_of(picture);
  if (!chain) {
    return measure(picture);
  }
  const std::string made_by = *chain + "\n" + key;
  auto it = measures_.find(made_by);
  if (it == measures_.end()) {
    it = measures_.emplace(made_by, measure(whole_by(*chain))).first;
  }
  return it->second;
}

// The result may have any size because it is never cut. The pointer leads into the store and stays
// valid until another picture is tiled or everything is released.
const cv::Mat* LayerState::summary_of_whole(const cv::Mat& picture, const std::string& key,
                                            const std::function<cv::Mat(const cv::Mat&)>& make) {
  const std::optional<std::string> chain = chain_of(picture);
  if (!chain) {
    return nullptr;
  }
  const std::string made_by = *chain + "\n" + key;
  auto it = summaries_.find(made_by);
  if (it == summaries_.end()) {
    it = summaries_.emplace(made_by, make(whole_by(*chain))).first;
  }
  return &it->second;
}

std::size_t LayerState::owned_held() const {
  std::size_t owned = 0;
  for (const auto& [id, held] : images_) {
    owned += held.loaded ? 0 : 1;
  }
  return owned;
}

SlotProvider& LayerState::slots() const {
  if (slots_ == nullptr) {
    throw efx::Error("the layer has no slots to load from");
  }
  return *slots_;
}

// Returns the value so that a check can wrap an argument where it is used.
double finite(double value, const char* what) {
  if (!std::isfinite(value)) {
    throw efx::Error(std::string(what) + " is not a finite number");
  }
  return value;
}

int whole(double value, const char* what) {
  finite(value, what);
  // The bound is tested before the conversion, so the result always fits an int. Halves round away
  // from zero: 2.5 gives 3 and -2.5 gives -3.
  if (std::abs(value) > kMostPixels) {
    throw efx::Error(std::string(what) + " of " + std::to_string(value) + " pixels is too large");
  }
  return static_cast<int>(std::lround(value));
}

cv::Size pixel_size(efx::Size size) {
  const int w = std::max(1, whole(size.w, "a width"));
  const int h = std::max(1, whole(size.h, "a height"));
  // Multiplied as doubles, since two sides that each pass their own check can overflow an int.
  // 20000 x 20000 makes 400 million pixels and is refused.
  if (static_cast<double>(w) * h > kMostPixels) {
    throw efx::Error("an image of " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels is beyond 2^28 pixels");
  }
  return {w, h};
}

// With x 0.4 and width 10.2 the edges round to 0 and 11, and a neighbour that starts at 10.6 also
// starts at 11. Rounding the width alone would give 10 and leave a gap. A negative width or height
// becomes 0.
cv::Rect pixel_rect(efx::Rect rect) {
  const int x0 = whole(rect.x, "a position");
  const int y0 = whole(rect.y, "a position");
  const int x1 = whole(rect.x + rect.w, "a width");
  const int y1 = whole(rect.y + rect.h, "a height");
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

cv::Point pixel_point(efx::Point point) {
  return {whole(point.x, "a position"), whole(point.y, "a position")};
}

}  // namespace host

/*
 * Gives an effect owned images, nested progress and checked parameter values. `Image` releases
 * what it holds through `del_image`, unless `release` hands the handle on, and `Scope` pairs
 * `begin_progress` with `end_progress`, also when an exception leaves an effect. The `Run` readers
 * go through `Params::find`, which records the look-up, and throw an `Error` naming the parameter;
 * the flag tests answer false instead.
 */
#include "efx/frame/run.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace efx {

Image Image::create(ImageLayer& layer, Size size) {
  return {layer, layer.create_image(size)};
}
Image Image::clone(ImageLayer& layer, Handle of) {
  return {layer, layer.clone_image(of)};
}

// The source gives up its layer, which marks it as empty, so its destructor does not delete the
// handle a second time.
Image::Image(Image&& other) noexcept
    : layer_(std::exchange(other.layer_, nullptr)), handle_(other.handle_) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    // The image held so far is released before its handle is overwritten; the test above keeps a
    // self-move from deleting it.
    reset();
    layer_ = std::exchange(other.layer_, nullptr);
    handle_ = other.handle_;
  }
  return *this;
}

double Image::w() const {
  return layer_->get_w(handle_);
}
double Image::h() const {
  return layer_->get_h(handle_);
}

void Image::reset() {
  if (layer_ != nullptr) {
    std::exchange(layer_, nullptr)->del_image(handle_);
  }
}

Handle Image::release() {
  layer_ = nullptr;
  return handle_;
}

Scope::Scope(ImageLayer& layer, double fraction) : layer_(&layer) {
  layer.begin_progress(fraction);
}

void Scope::next(double fraction) {
  // Closing first puts the new scope beside the old one instead of inside it. This also works
  // after an explicit `close`.
  close();
  layer_->begin_progress(fraction);
  open_ = true;
}

void Scope::close() {
  if (open_) {
    open_ = false;
    layer_->end_progress();
  }
}

int whole_count(double count) {
  // The negated test also sends NaN to 0. Large counts are capped before the cast, which would be
  // undefined beyond the range of int; 2.7 gives 2.
  if (!(count >= 1)) {
    return 0;
  }
  constexpr double kMost = std::numeric_limits<int>::max();
  return static_cast<int>(std::min(std::floor(count), kMost));
}

namespace {

// A text that reads wholly as a finite number.
bool parse_number(const std::string& text, double& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // `from_chars` does not skip spaces itself.
  while (first < last && *first == ' ') {
    ++first;
  }
  auto [end, ec] = std::from_chars(first, last, out);
  // The whole text must be used up, so "12px" fails; `from_chars` accepts "inf" and "nan", hence
  // the finite test.
  return ec == std::errc() && end == last && std::isfinite(out);
}

// A number as a person would write it: 3, 0.5, 1e+20 (the shortest text that reads back as it).
std::string written(double number) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return {buffer.data(), end};
}

std::string quoted(std::string_view name) {
  return "parameter '" + std::string(name) + "'";
}

}  // namespace

double Run::number(std::string_view name) const {
  const ParamValue* value = params.find(name);
  if (value == nullptr) {
    throw Error(quoted(name) + " is not set");
  }
  double out = 0;
  if (const double* number = std::get_if<double>(value)) {
    out = *number;
  } else if (!parse_number(std::get<std::string>(*value), out)) {
    throw Error(quoted(name) + " must be a number, not '" + std::get<std::string>(*value) + "'");
  }
  // Texts have passed this test in `parse_number`; here it catches an infinity or NaN stored as a
  // number.
  if (!std::isfinite(out)) {
    throw Error(quoted(name) + " must be a finite number");
  }
  return out;
}

double Run::number_or(std::string_view name, double fallback) const {
  // The fallback covers an unset name only; a set value that is not a number still throws.
  return is_set(name) ? number(name) : fallback;
}

std::string Run::text(std::string_view name) const {
  const ParamValue* value = params.find(name);
  if (value == nullptr) {
    throw Error(quoted(name) + " is not set");
  }
  if (const std::string* text = std::get_if<std::string>(value)) {
    return *text;
  }
  // A host cannot always tell a text from a number ("--set sprite=3"); a number where a text is
  // read is that text, and meets whatever rule the effect has for a text it does not know.
  return written(std::get<double>(*value));
}

std::string Run::text_or(std::string_view name, std::string_view fallback) const {
  return is_set(name) ? text(name) : std::string(fallback);
}

int Run::choice(std::string_view name, std::initializer_list<std::string_view> names) const {
  const ParamValue* value = params.find(name);
  const std::string given = value == nullptr ? "" : text(name);
  int index = 0;
  std::string list;
  for (std::string_view option : names) {
    if (value != nullptr && given == option) {
      return index;
    }
    list += (index == 0 ? "" : ", ") + std::string(option);
    ++index;
  }
  if (value == nullptr) {
    throw Error(quoted(name) + " is not set (one of " + list + ")");
  }
  throw Error(quoted(name) + " is '" + given + "', not one of " + list);
}

BlendMode Run::blend(std::string_view name) const {
  // This stays outside the try, since an error from `text` already names the parameter.
  const std::string mode = text(name);
  try {
    return blend_mode(mode);
  } catch (const Error& error) {
    throw Error(quoted(name) + ": " + error.what());
  }
}

Colour Run::colour(std::string_view b, std::string_view g, std::string_view r) const {
  return Colour::bgr(number(b), number(g), number(r));
}

int Run::frames() {
  // Storing the default lets later code read `frames` with `number`, which throws for an unset
  // name.
  if (!is_set("frames")) {
    set("frames", 1.0);
    return 1;
  }
  return whole_count(number("frames"));
}

bool Run::flag_is(std::string_view name, double flag) const {
  const ParamValue* value = params.find(name);
  if (value == nullptr) {
    return false;
  }
  double number = 0;
  if (const double* given = std::get_if<double>(value)) {
    number = *given;
  } else if (!parse_number(std::get<std::string>(*value), number)) {
    return false;
  }
  return number == flag;
}

}  // namespace efx

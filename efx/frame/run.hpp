// What an effect works with: the layer, the parameter set read through typed calls, images that
// release themselves and progress scopes that close themselves.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "efx/frame/params.hpp"
#include "efx/image_layer/error.hpp"
#include "efx/image_layer/image_layer.hpp"

namespace efx {

// An image that the effect owns: released when it goes out of scope.
class Image {
 public:
  Image() = default;
  static Image create(ImageLayer& layer, Size size);
  static Image clone(ImageLayer& layer, Handle of);

  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { reset(); }

  Handle handle() const { return handle_; }
  // Whether this still owns an image: not after `reset` or `release`.
  bool held() const { return layer_ != nullptr; }
  operator Handle() const { return handle_; }  // NOLINT(google-explicit-constructor)
  double w() const;
  double h() const;
  Size size() const { return {w(), h()}; }

  // Releases the image now.
  void reset();
  // Gives up ownership: the caller, or a callee, releases the handle.
  Handle release();

 private:
  Image(ImageLayer& layer, Handle handle) : layer_(&layer), handle_(handle) {}
  ImageLayer* layer_ = nullptr;
  Handle handle_;
};

// A progress scope worth `fraction` of the enclosing one, closed when it goes out of scope.
class Scope {
 public:
  Scope(ImageLayer& layer, double fraction);
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() { close(); }

  // Closes this scope and opens the next one at the same depth.
  void next(double fraction);
  void close();

 private:
  ImageLayer* layer_;
  bool open_ = true;
};

// The whole part of a count parameter, never below 0: a step repeated by a count runs once for
// each whole number from 1 up to the count.
int whole_count(double count);

class Run {
 public:
  Run(ImageLayer& image_layer, Params& parameters) : layer(image_layer), params(parameters) {}

  ImageLayer& layer;
  Params& params;

  bool is_set(std::string_view name) const { return params.find(name) != nullptr; }
  // Flags compare with 1 (or 0); an unset flag is neither.
  bool is_one(std::string_view name) const { return flag_is(name, 1); }
  bool is_zero(std::string_view name) const { return flag_is(name, 0); }

  // A required number: an `efx::Error` names it when it is unset, not a number or not finite.
  double number(std::string_view name) const;
  double number_or(std::string_view name, double fallback) const;
  // A required text; a number set in its place reads as that number written out ("3", "0.5").
  std::string text(std::string_view name) const;
  std::string text_or(std::string_view name, std::string_view fallback) const;
  // The position of the text among `names`; any other value is an error that lists them.
  int choice(std::string_view name, std::initializer_list<std::string_view> names) const;
  // The blend mode named by a text parameter (by default `mode`).
  BlendMode blend(std::string_view name = "mode") const;
  // Three channel parameters read as a colour, named blue first as the effects name them.
  Colour colour(std::string_view b, std::string_view g, std::string_view r) const;

  // The number of frames of this call: an unset `frames` is stored as 1.
  int frames();
  // Writes a value that a host is meant to find in the parameter set afterwards.
  void set(std::string_view name, ParamValue value) { params.set(name, std::move(value)); }

  Image create(Size size) { return Image::create(layer, size); }
  Image clone(Handle of) { return Image::clone(layer, of); }
  Size size_of(Handle img) { return {layer.get_w(img), layer.get_h(img)}; }

 private:
  bool flag_is(std::string_view name, double value) const;
};

}  // namespace efx

/*
 * Wraps an effect's steps between the load and the store of each pass, so the steps need only
 * leave their outcome in the photo's working copy.
 */
#include "efx/filters/filter_frame.hpp"

#include "efx/frame/standard_frame.hpp"

namespace efx {

void filter_frame(Run& run, Finish finish, const std::function<void(Asset& photo)>& steps) {
  frame_loop(run, [&] {
    Asset photo = load_asset(run, "userPhotoSrc");
    // Measured before the steps run, since they may resize the copy.
    const Size size = run.size_of(photo.copy);
    steps(photo);
    Scope scope(run.layer, 0.1);
    if (finish != Finish::store_only) {
      keep_person(run, photo.loaded, photo.copy);
      if (finish == Finish::three_scopes) {
        scope.next(0.1);
      }
      if (run.number_or("frames", 1) > 1) {
        resize_and_crop(run, photo.copy, size, 1);
      }
      if (finish == Finish::three_scopes) {
        scope.next(0.1);
      }
    }
    run.layer.save_image(photo.copy, "result");
  });
}

}  // namespace efx

// The library's version, the image layer's version it is written for, and the version of the
// style network's training. No code reads them.
#pragma once

namespace efx {

inline constexpr int kLibraryVersion = 273;  // efx
inline constexpr int kLayerVersion = 273;    // CV
inline constexpr int kTrainingVersion = 2;   // TRAIN_NN

}  // namespace efx

// How the C library hands out the memory of large pictures.
#pragma once

#include <cstddef>

namespace host {

// Lets the C library reuse the memory of freed pictures up to 256 MiB (a 4000 x 3000 picture of
// four float channels is 192 MiB) instead of mapping fresh pages for each one. By default it does
// so only below 32 MiB: a 1920 x 1280 picture qualifies and a 4000 x 3000 one does not, so each
// of the many temporaries of a large photo was faulted in and zeroed anew by the kernel, and a
// run took up to 30 times as long for 5 times the pixels. The price is a peak resident size
// about a tenth higher, memory that is kept for the next picture rather than given back.
//
// It also keeps the threads to four heaps. By default the C library opens a heap for each thread
// that finds the others busy, up to eight a core, and each keeps the pieces its threads freed: a
// video's decoder, encoder and worker threads spread each frame's pictures over dozens of heaps,
// and the pieces that could not be reused added up frame after frame (a clip of 300 frames took
// a tenth more memory than one of 30). Four heaps hold the same for any length, and the threads
// still rarely wait for one another: pictures are a few large blocks each.
//
// Large pictures (from kLargePicture bytes) are laid on the kernel's huge pages of 2 MiB where
// it has them. A fresh 4000 x 3000 picture of four float channels is some 49000 small pages, and
// faulting each in cost more than the work of most operations on it; a huge page is faulted in,
// zeroed and given back at a fraction of the cost, and a picture fills its pages anyway.
//
// A setting of the whole process: a program calls it once, at its start.
inline constexpr std::size_t kLargePicture = std::size_t{16} << 20;
void reuse_large_buffers();

}  // namespace host

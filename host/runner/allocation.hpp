// How the C library hands out the memory of large pictures.
#pragma once

namespace host {

// Lets the C library reuse the memory of freed pictures up to 256 MiB (a 4000 x 3000 picture of
// four float channels is 192 MiB) instead of mapping fresh pages for each one. By default it does
// so only below 32 MiB: a 1920 x 1280 picture qualifies and a 4000 x 3000 one does not, so each
// of the many temporaries of a large photo was faulted in and zeroed anew by the kernel, and a
// run took up to 30 times as long for 5 times the pixels. The price is a peak resident size
// about a tenth higher, memory that is kept for the next picture rather than given back.
// A setting of the whole process: a program calls it once, at its start.
void reuse_large_buffers();

}  // namespace host

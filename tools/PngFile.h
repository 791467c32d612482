// PNG files from 8-bit samples, compressed: the one PNG writer of both builds.
#pragma once

#include <cstdint>
#include <string>

namespace cube {

// Rows of Width pixels, top row first and Channels samples a pixel with no padding: 3 for red,
// green and blue, 4 with alpha (not premultiplied) as well. The bytes of the whole file; raises
// std::bad_alloc when memory runs out.
std::string EncodePng(const uint8_t* Samples, int Width, int Height, int Channels);

}  // namespace cube

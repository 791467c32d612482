// stb's PNG writer chooses each row's filter and frames the chunks; zlib compresses them, as
// tightly as it can (stb's own deflate leaves files half as large again).
#include "PngFile.h"

#include <zlib.h>

#include <cstdlib>
#include <new>

namespace {

// The deflate stb hands its filtered rows to: a zlib stream in memory from malloc, which stb
// frees; null when memory runs out.
unsigned char* Deflate(unsigned char* Data, int Length, int* OutLength, int) {
  uLongf size = ::compressBound(uLong(Length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr)
    return nullptr;
  if (::compress2(out, &size, Data, uLong(Length), Z_BEST_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *OutLength = int(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace cube {

namespace {

std::string Encoded(const uint8_t* samples, int width, int height, int channels, int filter) {
  stbi_write_force_png_filter = filter;
  int length = 0;
  unsigned char* png =
      stbi_write_png_to_mem(samples, width * channels, width, height, channels, &length);
  if (png == nullptr)
    throw std::bad_alloc();
  std::string bytes(reinterpret_cast<const char*>(png), size_t(length));
  STBIW_FREE(png);
  return bytes;
}

}  // namespace

std::string EncodePng(const uint8_t* Samples, int Width, int Height, int Channels) {
  // Frames of a nearest-sampled texture repeat their texels exactly, which rows left unfiltered
  // keep for the deflate to find; a frame of flat colours and a smoothly scaled icon do better
  // with a filter chosen for each row. The smaller of the two files is kept.
  std::string unfiltered = Encoded(Samples, Width, Height, Channels, 0);
  std::string filtered = Encoded(Samples, Width, Height, Channels, -1);
  return unfiltered.size() <= filtered.size() ? unfiltered : filtered;
}

}  // namespace cube

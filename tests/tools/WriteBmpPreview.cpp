// write_bmp_preview FILE WIDTH HEIGHT OUT.bmp: the open dialog's preview of FILE for a box of
// WIDTH x HEIGHT pixels, as this machine's decoder reads it (ReadBmpPreview), written as a
// top-down bitmap of 32 bits a pixel; exit code 3 when the file has no preview. The page's tests
// compare the preview their build shows with it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap/BmpPreview.h"

namespace {

void Put(std::vector<char>& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(char(Value >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: write_bmp_preview FILE WIDTH HEIGHT OUT.bmp\n", stderr);
    return 2;
  }
  cube::TBmpPreview preview;
  try {
    preview = cube::ReadBmpPreview(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "write_bmp_preview: no preview of %s: %s\n", argv[1], error.what());
    return 3;
  }
  if (preview.Width == 0)
    return 3;
  const uint32_t pixelBytes = uint32_t(preview.Pixels.size()) * 4;
  std::vector<char> out;
  Put(out, 0x4D42, 2);
  Put(out, 54 + pixelBytes, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);
  Put(out, 40, 4);
  Put(out, uint32_t(preview.Width), 4);
  Put(out, uint32_t(-preview.Height), 4);  // top-down
  Put(out, 1, 2);
  Put(out, 32, 2);
  for (int i = 0; i < 6; ++i)
    Put(out, 0, 4);
  for (uint32_t word : preview.Pixels)
    Put(out, word, 4);
  std::ofstream file(argv[4], std::ios::binary);
  file.write(out.data(), std::streamsize(out.size()));
  return file ? 0 : 1;
}

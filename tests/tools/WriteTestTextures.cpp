// write_test_textures FOLDER: the textures the Windows build's cube-render is compared with this
// machine's over: every row order, odd and even widths, 8 bits, empty, wide and tall.
#include <cstdio>
#include <fstream>
#include <string>

#include "support/BmpWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_test_textures FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  struct Texture {
    const char* name;
    int32_t width, height;  // height negative: rows stored top-down
    uint16_t bitCount;
  };
  const Texture textures[] = {
      {"bottom-up-7x5.bmp", 7, 5, 24},   {"top-down-6x9.bmp", 6, -9, 24},
      {"palette-8bit-5x4.bmp", 5, 4, 8}, {"wide-301x3.bmp", 301, 3, 24},
      {"tall-2x257.bmp", 2, 257, 24},
  };
  for (const Texture& texture : textures) {
    cube::BmpSpec spec;
    spec.width = texture.width;
    spec.height = texture.height;
    spec.bitCount = texture.bitCount;
    const std::vector<uint8_t> bytes = cube::WriteBmp(spec);
    std::ofstream file(folder + "/" + texture.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
      return 1;
  }
  // An empty file loads as an empty image.
  std::ofstream(folder + "/empty.bmp", std::ios::binary).flush();
  return 0;
}

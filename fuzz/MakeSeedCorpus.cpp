// Writes the fuzzer's seed corpus: one small valid bitmap of every header kind, depth and row
// order the loader reads, plus run-length-encoded ones.
#include <cstdio>
#include <fstream>
#include <string>

#include "support/BmpWriter.h"

using namespace cube;

// Writes one small bitmap for each pair of header size and bit depth the loops allow, in both row
// orders where allowed, into the directory named by the only argument. It then adds a 16-bit
// bitfields image and two run-length-encoded images, and prints how many files were saved. Each
// file is named after its settings, for example h40_b24_td.bmp.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int written = 0;
  auto save = [&](const BmpSpec& spec, const std::string& name) {
    const auto bytes = WriteBmp(spec);
    std::ofstream(dir + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ++written;
  };
  for (uint32_t header : {12u, 40u, 52u, 56u, 108u, 124u})
    for (uint16_t bits : {1, 4, 8, 16, 24, 32}) {
      if (header == 12 && (bits == 16 || bits == 32))
        continue;
      for (bool topDown : {false, true}) {
        if (header == 12 && topDown)
          continue;
        BmpSpec s;
        s.headerBytes = header;
        s.bitCount = bits;
        s.width = 5;
        // A negative height marks top-down rows, as the bitmap format defines it; the image has 3
        // rows either way.
        s.height = topDown ? -3 : 3;
        save(s, "h" + std::to_string(header) + "_b" + std::to_string(bits) +
                    (topDown ? "_td" : "_bu"));
      }
    }
  BmpSpec fields;
  fields.bitCount = 16;
  fields.compression = 3;
  fields.masks = {0xF800, 0x07E0, 0x001F};
  save(fields, "bitfields16");
  save(SampleRle8(), "rle8");
  BmpSpec rle4;
  rle4.bitCount = 4;
  rle4.compression = 2;
  rle4.width = 6;
  rle4.height = 2;
  // Two rows of 6 pixels: a run of 3 alternating 1 and 2; 3 literal nibbles 3, 4, 5 padded to a
  // word; end of line; a run of six 7s; end of bitmap.
  rle4.pixelData = std::vector<uint8_t>{3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 6, 0x77, 0, 1};
  save(rle4, "rle4");
  std::printf("%d seeds in %s\n", written, dir.c_str());
  return 0;
}

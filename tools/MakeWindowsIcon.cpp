// make-windows-icon: packs PNG images of one picture at several sizes into a Windows icon file,
// each image kept as the PNG it is (as icons of Windows Vista and later hold them).
//
//   make-windows-icon OUT.ico IMAGE.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
  std::vector<char> bytes;
  uint32_t width = 0, height = 0;
};

uint32_t BigEndian32(const std::vector<char>& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: make-windows-icon OUT.ico IMAGE.png...\n", stderr);
    return 2;
  }
  std::vector<Image> images;
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    Image image;
    image.bytes.assign(std::istreambuf_iterator<char>(file), {});
    // The signature, then IHDR's length and name, then its width and height.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (image.bytes.size() < 24 || std::string(image.bytes.data(), 8) != kSignature ||
        std::string(image.bytes.data() + 12, 4) != "IHDR") {
      std::fprintf(stderr, "make-windows-icon: %s is not a PNG image\n", argv[i]);
      return 1;
    }
    image.width = BigEndian32(image.bytes, 16);
    image.height = BigEndian32(image.bytes, 20);
    if (image.width == 0 || image.width > 256 || image.height == 0 || image.height > 256) {
      std::fprintf(stderr, "make-windows-icon: %s is not 1 to 256 pixels square\n", argv[i]);
      return 1;
    }
    images.push_back(std::move(image));
  }

  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon
  Put16(out, uint32_t(images.size()));
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (const Image& image : images) {
    out += char(image.width == 256 ? 0 : image.width);  // 0 stands for 256
    out += char(image.height == 256 ? 0 : image.height);
    out += char(0);  // no palette
    out += char(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, uint32_t(image.bytes.size()));
    Put32(out, offset);
    offset += uint32_t(image.bytes.size());
  }
  for (const Image& image : images)
    out.append(image.bytes.data(), image.bytes.size());

  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file) {
    std::fprintf(stderr, "make-windows-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// make-sample-textures: writes the sample textures the program ships, as 24-bit bitmaps.
//
//   make-sample-textures DIR
//
// test-card-256x256.bmp and test-card-256x128.bmp are test cards: four quadrants numbered 1 to
// 4 in reading order, each in its own colour brightening from left to right, under a grid line
// every 16 texels and a frame on the outermost texels. Where a face shows them one reads which
// way up and which way round the image lies, and how much of it the W and H sliders take.
// texels-16x16.bmp is small enough that every texel covers many pixels of a face: red grows
// with the column, green with the row, and neighbours alternate in brightness, so the texel
// each pixel samples can be told apart.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BmpHeader.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};

class Image {
 public:
  Image(int width, int height) : width_(width), height_(height), texels_(size_t(width) * height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb& At(int x, int y) { return texels_[size_t(y) * width_ + x]; }
  const Rgb& At(int x, int y) const { return texels_[size_t(y) * width_ + x]; }

 private:
  int width_, height_;
  std::vector<Rgb> texels_;
};

uint8_t Scaled(uint8_t value, double factor) {
  return uint8_t(std::clamp(value * factor + 0.5, 0.0, 255.0));
}

Rgb Shade(Rgb c, double factor) {
  return {Scaled(c.r, factor), Scaled(c.g, factor), Scaled(c.b, factor)};
}

// Digits 1 to 4 on a 5 x 7 grid, '#' set, top row first.
constexpr std::array<std::array<const char*, 7>, 4> kDigits = {{
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
}};

// Draws digit (1 to 4) centred on (cx, cy), each cell of its grid `scale` texels wide, with a
// dark shadow one cell-fifth down and right so that it reads on light and dark ground alike.
void DrawDigit(Image& image, int digit, int cx, int cy, int scale) {
  const auto& glyph = kDigits[size_t(digit - 1)];
  const int left = cx - 5 * scale / 2, top = cy - 7 * scale / 2;
  const int shadow = std::max(1, scale / 5);
  for (const auto& [offset, colour] :
       {std::pair{shadow, Rgb{24, 24, 24}}, std::pair{0, Rgb{255, 255, 255}}})
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (glyph[size_t(row)][col] != '#')
          continue;
        for (int y = 0; y < scale; ++y)
          for (int x = 0; x < scale; ++x)
            image.At(left + col * scale + x + offset, top + row * scale + y + offset) = colour;
      }
}

Image TestCard(int width, int height) {
  constexpr Rgb kQuadrant[4] = {{214, 62, 52}, {58, 170, 76}, {52, 98, 214}, {236, 172, 36}};
  constexpr int kGrid = 16;
  Image card(width, height);
  const int halfW = width / 2, halfH = height / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int quadrant = (y < halfH ? 0 : 2) + (x < halfW ? 0 : 1);
      const int column = x % halfW;
      Rgb c = Shade(kQuadrant[quadrant], 0.5 + 0.5 * column / (halfW - 1));
      if (x % kGrid == 0 || y % kGrid == 0)
        c = Shade(c, 0.55);
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
        c = {250, 250, 250};
      card.At(x, y) = c;
    }
  const int scale = std::min(halfW, halfH) / 11;
  for (int q = 0; q < 4; ++q)
    DrawDigit(card, q + 1, (q % 2) * halfW + halfW / 2, (q / 2) * halfH + halfH / 2, scale);
  return card;
}

Image TexelGradient(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c{uint8_t(x * 255 / (width - 1)), uint8_t(y * 255 / (height - 1)), 96};
      image.At(x, y) = (x + y) % 2 == 0 ? c : Shade(c, 0.75);
    }
  return image;
}

// An uncompressed 24-bit bitmap, bottom row first, each row padded to four bytes.
bool WriteBmp(const std::string& path, const Image& image) {
  const uint32_t rowBytes = (uint32_t(image.Width()) * 3 + 3) & ~3u;
  std::string bytes =
      cube::BmpHeader(image.Width(), image.Height(), 24, rowBytes * uint32_t(image.Height()));
  for (int y = image.Height() - 1; y >= 0; --y) {
    const size_t start = bytes.size();
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb& c = image.At(x, y);
      bytes.append({char(c.b), char(c.g), char(c.r)});
    }
    bytes.resize(start + rowBytes, '\0');
  }
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make-sample-textures DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const std::pair<const char*, Image> textures[] = {
      {"test-card-256x256.bmp", TestCard(256, 256)},
      {"test-card-256x128.bmp", TestCard(256, 128)},
      {"texels-16x16.bmp", TexelGradient(16, 16)},
  };
  for (const auto& [name, image] : textures)
    if (!WriteBmp(dir + "/" + name, image)) {
      std::fprintf(stderr, "make-sample-textures: cannot write %s/%s\n", dir.c_str(), name);
      return 1;
    }
  return 0;
}

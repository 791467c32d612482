// A PNG writer of its own for the build without the toolkit: 8-bit RGB rows, unfiltered, in
// stored (uncompressed) deflate blocks. The files are larger than a compressing writer's, and
// every reader takes them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FramePicture.h"

namespace cube {

namespace {

std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes)
    c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char((v >> 16) & 0xFF);
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, uint32_t(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBig32(out, Crc(typed));
}

// The zlib stream of Raw in stored blocks of at most 65535 bytes.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  uint32_t a = 1, b = 0;  // Adler-32
  for (const char c : raw) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  do {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + length == raw.size();
    out += char(last ? 1 : 0);
    out += char(length & 0xFF);
    out += char(length >> 8);
    out += char(~length & 0xFF);
    out += char((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  PutBig32(out, b << 16 | a);
  return out;
}

}  // namespace

bool WriteFramePng(const std::string& Path, const TBmpSpeed& Frame) {
  std::string header;
  PutBig32(header, uint32_t(Frame.Width()));
  PutBig32(header, uint32_t(Frame.Height()));
  header += "\x08\x02";  // 8 bits a sample, RGB
  header += std::string(3, '\0');
  std::string raw;
  raw.reserve(size_t(Frame.Height()) * (1 + 3 * size_t(Frame.Width())));
  for (int32_t y = 0; y < Frame.Height(); ++y) {
    raw += '\0';  // no filter
    const uint32_t* row = Frame.PixelRow(y);
    for (int32_t x = 0; x < Frame.Width(); ++x) {
      raw += char((row[x] >> 16) & 0xFF);
      raw += char((row[x] >> 8) & 0xFF);
      raw += char(row[x] & 0xFF);
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", "");
  std::ofstream file(std::filesystem::path(std::u8string(Path.begin(), Path.end())),
                     std::ios::binary);
  file.write(png.data(), std::streamsize(png.size()));
  return bool(file);
}

bool MakesIcons() {
  return false;
}

bool WriteIconPng(const std::string&, const TBmpSpeed&, int) {
  return false;
}

}  // namespace cube

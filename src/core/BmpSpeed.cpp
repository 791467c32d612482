#include "core/BmpSpeed.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/WordFill.h"
#include "gdi/OutOfResources.h"
#include "image/CheckedSize.h"

namespace {

using cube::BI_RGB;
using cube::BITMAPINFOHEADER;
using cube::DIB_RGB_COLORS;
using cube::DWORD;
using cube::FillWords;
using cube::FillWordsToward;

constexpr size_t kScratchBytes = 5000;

// A line's pen: the TColor 0x00BBGGRR becomes the pixel word 0x00RRGGBB; its top byte is dropped.
uint32_t PenWord(cube::TColor c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace

TBmpSpeed::TBmpSpeed(int32_t Width, int32_t Height) {
  // Outside the contract, refused before any arithmetic could overflow.
  if (Width <= 0 || Height <= 0 || !cube::CheckedProduct({Width, 4, Height}, INT32_MAX))
    throw std::invalid_argument("TBmpSpeed: surface size out of range");
  FWidth = Width;
  FHeight = Height;
  FRowBytes = FWidth * 4;
  FImageSize = FRowBytes * FHeight;
  FScratch = ::operator new(kScratchBytes);

  FHeader.biSize = sizeof(BITMAPINFOHEADER);
  FHeader.biWidth = FWidth;
  FHeader.biHeight = -FHeight;  // top row first
  FHeader.biPlanes = 1;
  FHeader.biBitCount = 32;
  FHeader.biCompression = BI_RGB;
  std::memcpy(&FInfo.bmiHeader, &FHeader, sizeof(FHeader));

  FBitmap = CreateDIBSection(nullptr, &FInfo, DIB_RGB_COLORS, &FBits, nullptr, 0);
  if (FBitmap == nullptr) {
    // No pixel memory: no surface. Nothing may ever store through a missing pointer.
    ::operator delete(FScratch);
    FScratch = nullptr;
    throw EOutOfResources("Out of system resources");
  }
  std::memset(FBits, 0xFF, static_cast<size_t>(FImageSize));
}

TBmpSpeed::~TBmpSpeed() {
  ::operator delete(FScratch);
  DeleteObject(FBitmap);
}

void TBmpSpeed::Draw(cube::HDC DC, int32_t X, int32_t Y) const {
  SetDIBitsToDevice(DC, X, Y, static_cast<DWORD>(FWidth), static_cast<DWORD>(FHeight), 0, 0, 0,
                    static_cast<cube::UINT>(FHeight), FBits, &FInfo, DIB_RGB_COLORS);
}

void TBmpSpeed::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  if (Left < 0 || Top < 0 || int64_t{Left} + 2 > Right || Right > FWidth ||
      int64_t{Top} + 2 > Bottom || Bottom > FHeight) {
    return;
  }
  const size_t width = static_cast<size_t>(Right - Left);
  const size_t inside = width - 2;
  const uint32_t pen = FPenColor;
  const uint32_t brush = FBrushColor;

  if (width == static_cast<size_t>(FWidth) && Bottom - Top > 2) {
    // Whole rows, as a frame's clear is: the inside rows are one block of memory, filled at
    // once, and their two border pixels are put over it.
    FillWords(PixelAddress(0, Top), width, pen);
    FillWords(PixelAddress(0, Top + 1), width * static_cast<size_t>(Bottom - Top - 2), brush);
    for (int32_t y = Top + 1; y < Bottom - 1; ++y) {
      uint32_t* row = PixelAddress(0, y);
      row[0] = pen;
      row[width - 1] = pen;
    }
    FillWords(PixelAddress(0, Bottom - 1), width, pen);
    return;
  }
  // Serpentine: each span starts straight below where the previous one ended, so the store
  // position only ever moves down a row between spans.
  FillWords(PixelAddress(Left, Top), width, pen);
  bool leftward = true;
  for (int32_t y = Top + 1; y < Bottom - 1; ++y, leftward = !leftward) {
    uint32_t* left = PixelAddress(Left, y);
    uint32_t* right = left + width - 1;
    if (leftward) {
      *right = pen;
      FillWordsToward(right - 1, inside, -1, brush);
      *left = pen;
    } else {
      *left = pen;
      FillWords(left + 1, inside, brush);
      *right = pen;
    }
  }
  FillWordsToward(PixelAddress(leftward ? Right - 1 : Left, Bottom - 1), width, leftward ? -1 : 1,
                  pen);
}

void TBmpSpeed::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!Contains(X1, Y1) || !Contains(X2, Y2))
    return;
  const uint32_t word = PenWord(FPenColor);
  if (Y1 > Y2) {
    std::swap(X1, X2);
    std::swap(Y1, Y2);
  }
  const int32_t dy = Y2 - Y1;
  const int32_t dx = X2 - X1;
  const int32_t step = dx >= 0 ? 1 : -1;
  const int32_t adx = dx >= 0 ? dx : -dx;
  const int32_t rowWords = FRowBytes / 4;
  uint32_t* p = PixelAddress(X1, Y1);

  if (dx == 0) {  // vertical, or a single point
    for (int32_t i = 0; i < dy; ++i, p += rowWords)
      *p = word;
    *p = word;
  } else if (dy == 0) {
    FillWords(PixelAddress(X1 < X2 ? X1 : X2, Y1), static_cast<size_t>(adx) + 1, word);
  } else if (adx == dy) {
    const int32_t diagonal = rowWords + step;
    for (int32_t i = 0; i < dy; ++i, p += diagonal)
      *p = word;
    *p = word;
  } else if (adx > dy) {
    Slices(p, adx, dy, step, true, word);
  } else {
    Slices(p, dy, adx, step, false, word);
  }
}

// Run-length slices of a line with Major > Minor >= 1 pixels of travel: Minor + 1 runs along the
// major axis, each one step further along the minor axis. One division sets every run length;
// the error term changes once per run.
void TBmpSpeed::Slices(uint32_t* Start, int32_t Major, int32_t Minor, int32_t Step, bool XMajor,
                       uint32_t Word) {
  const int32_t q = Major / Minor;
  const int32_t r = Major % Minor;
  const bool even = (q & 1) == 0;
  const int32_t lastRun = q / 2 + 1;
  // With an even whole step and no remainder the two half runs would hold one pixel too many.
  const int32_t firstRun = lastRun - (even && r == 0 ? 1 : 0);
  int32_t error = even ? r - 2 * Minor : r - Minor;
  const int32_t rowWords = FRowBytes / 4;

  // Every run begins diagonally next to the last pixel of the run before it: one row down and one
  // column along in either case. Offsets from Start, so that no pointer is ever formed outside
  // the pixel memory.
  const int32_t diagonal = rowWords + Step;
  const ptrdiff_t along = XMajor ? Step : rowWords;  // from one pixel of a run to the next
  ptrdiff_t last = -diagonal;
  // Length pixels from offset at along the major axis.
  auto fill = [&](ptrdiff_t at, int32_t length) {
    if (XMajor)
      FillWordsToward(Start + at, static_cast<size_t>(length), Step, Word);
    else
      for (int32_t i = 0; i < length; ++i)
        Start[at + i * along] = Word;
  };
  auto run = [&](int32_t length) {
    const ptrdiff_t at = last + diagonal;
    fill(at, length);
    last = at + (length - 1) * along;
  };

  run(firstRun);
  // The middle runs are q or q + 1 pixels, which one by the sign of the error term: no branch on
  // it (it has no pattern the processor could learn). Each stores its first q pixels, then either
  // its extra pixel or its q-th pixel again. Branch-free form of:
  //
  //   error += 2 * r;
  //   if (error > 0) { error -= 2 * Minor; run(q + 1); } else { run(q); }
  for (int32_t i = 1; i < Minor; ++i) {
    error += 2 * r;
    const int32_t longer = error > 0;
    error -= longer ? 2 * Minor : 0;
    const ptrdiff_t at = last + diagonal;
    fill(at, q);
    last = at + (q - 1 + longer) * along;
    Start[last] = Word;
  }
  run(lastRun);
}

void TBmpSpeed::Polyline(const cube::TPoint2* Points, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) {
    Line(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y);
  }
}

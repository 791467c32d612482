// Over <windows.h>, and therefore never with the platform layer's Gdi.h (see GdiBridge.h).
#include "os/win32/GdiBridge.h"

#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace cube::win32 {

namespace {

// A 32-bit uncompressed bitmap of Width x Height (negative: top-down), no colour table.
BITMAPINFO Describe(int32_t Width, int32_t Height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The block as a whole top-down bitmap whose rows are RowBytes wide, of which the first Width
// words are the block's; false when the sizes cannot describe one.
bool DescribeBlock(int Width, int Height, const uint32_t* Pixels, int32_t RowBytes,
                   BITMAPINFO& Info) {
  if (Pixels == nullptr || Width <= 0 || Height <= 0 || RowBytes % 4 != 0 || RowBytes / 4 < Width) {
    return false;
  }
  Info = Describe(RowBytes / 4, -Height);
  return true;
}

}  // namespace

void* CreateSection(int32_t Width, int32_t Height, void** Bits) {
  *Bits = nullptr;
  const BITMAPINFO info = Describe(Width, Height);
  void* bits = nullptr;
  HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section == nullptr || bits == nullptr) {
    if (section != nullptr)
      ::DeleteObject(section);
    return nullptr;
  }
  *Bits = bits;
  return section;
}

bool DeleteSection(void* Section) {
  return Section != nullptr && ::DeleteObject(static_cast<HBITMAP>(Section)) != 0;
}

int SetBitsToDevice(void* RealHdc, int X, int Y, int Width, int Height, const uint32_t* Pixels,
                    int32_t RowBytes) {
  BITMAPINFO info;
  if (RealHdc == nullptr || !DescribeBlock(Width, Height, Pixels, RowBytes, info))
    return 0;
  // Of a top-down bitmap, scan line 0 is the top row; all of them are handed over at once.
  return ::SetDIBitsToDevice(static_cast<HDC>(RealHdc), X, Y, static_cast<DWORD>(Width),
                             static_cast<DWORD>(Height), 0, 0, 0, static_cast<UINT>(Height), Pixels,
                             &info, DIB_RGB_COLORS);
}

int StretchBitsToDevice(void* RealHdc, int X, int Y, int DestWidth, int DestHeight, int Width,
                        int Height, const uint32_t* Pixels, int32_t RowBytes) {
  BITMAPINFO info;
  if (RealHdc == nullptr || DestWidth <= 0 || DestHeight <= 0 ||
      !DescribeBlock(Width, Height, Pixels, RowBytes, info)) {
    return 0;
  }
  const HDC dc = static_cast<HDC>(RealHdc);
  // Whole pixels: the default mode of some contexts blends neighbouring ones when it shrinks, and
  // the frame's pixels are exact.
  const int previous = ::SetStretchBltMode(dc, COLORONCOLOR);
  const int lines = ::StretchDIBits(dc, X, Y, DestWidth, DestHeight, 0, 0, Width, Height, Pixels,
                                    &info, DIB_RGB_COLORS, SRCCOPY);
  if (previous != 0)
    ::SetStretchBltMode(dc, previous);
  return lines == static_cast<int>(GDI_ERROR) ? 0 : lines;
}

}  // namespace cube::win32

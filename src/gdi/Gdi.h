// The device-independent-bitmap services the frame surface is built on: a bitmap description,
// a section of pixel memory that belongs to a handle, and the copy of such pixels to a device
// context. Plain C++; each window layer gives the window's device context.
//
// The names are the familiar ones, in namespace cube: a file of the Windows layer sees the
// system's own beside them, and the constants the system defines as macros are then the
// system's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// Anything pixels can be copied to. The window's context and an in-memory image implement it.
class TDeviceContext {
 public:
  virtual ~TDeviceContext() = default;

  // Receives a 32-bit top-down block of Width x Height pixel words (0x00RRGGBB), RowBytes apart,
  // to be placed with its top-left corner at (X, Y). Pixels outside the context are dropped.
  virtual void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                         const uint32_t* Pixels, int32_t RowBytes) = 0;
};

namespace cube {

using DWORD = uint32_t;
using LONG = int32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using UINT = uint32_t;

#if !defined(BI_RGB)
inline constexpr DWORD BI_RGB = 0;
#endif
#if !defined(DIB_RGB_COLORS)
inline constexpr UINT DIB_RGB_COLORS = 0;
#endif

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows stored top row first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// A DIB section: owns its pixel memory. 0 is "no bitmap".
struct DIBSection;
using HBITMAP = DIBSection*;
using HANDLE = void*;

using HDC = TDeviceContext*;

// The largest pixel memory a section may hold; a larger request fails like an exhausted system.
inline constexpr size_t kMaxDIBSectionBytes = size_t{1} << 30;

// Where a block of pixels lies in the memory of a section that a display server can map too.
struct TSectionShare {
  // The section's memory file, FileBytes long; it stays the section's (duplicate it to keep it).
  int FileDescriptor;
  size_t FileBytes;
  // The block's first byte in the file.
  size_t Offset;
  // No two sections of a run ever have the same one.
  uint64_t Serial;
};

// The share of the block of Bytes at Pixels, when it lies inside the memory of one live section
// that can be shared; nothing otherwise.
std::optional<TSectionShare> FindSectionShare(const void* Pixels, size_t Bytes);

// A display that goes on reading sections' memory after their blocks were handed over (it maps
// the memory files), watching the sections for as long as the watch lives; any number of
// displays at a time, each with a watch of its own.
class TSectionWatch {
 public:
  // Released is called with the Serial of every section released, before its memory goes, so
  // that whoever mapped it elsewhere can let it go. Flush, when given, is called in every
  // GdiFlush and returns once the display has finished with every block it was handed but the
  // last one each window shows.
  explicit TSectionWatch(std::function<void(uint64_t Serial)> Released,
                         std::function<void()> Flush = {});
  ~TSectionWatch();
  TSectionWatch(const TSectionWatch&) = delete;
  TSectionWatch& operator=(const TSectionWatch&) = delete;

  void Released(uint64_t Serial) const { FReleased(Serial); }
  void Flush() const {
    if (FFlush)
      FFlush();
  }

 private:
  std::function<void(uint64_t)> FReleased;
  std::function<void()> FFlush;
};

// Waits until the displays have finished with every block handed over but the last one each
// window shows, so that the sections they lie in may be drawn into again. Returns at once where
// every display has read a block by the time its hand-over returns.
void GdiFlush();

// Allocates the pixel memory described by Info (32 bits per pixel, BI_RGB, either row order)
// and stores its address in *Bits. On failure returns 0 and sets *Bits to nullptr. The memory is
// not initialised. Where the system allows, it is a memory file that a display server on this
// machine can read directly (FindSectionShare); on Windows it is the system's own DIB section
// (os/win32/GdiBridge.h), which no share describes. hdc, hSection and offset are accepted for
// the familiar shape and must be 0.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* Info, UINT Usage, void** Bits, HANDLE hSection,
                         DWORD offset);

// Releases a section and its pixel memory. Returns false for 0.
bool DeleteObject(HBITMAP Object);

// Copies scan lines StartScan .. StartScan + Lines - 1 of the 32-bit bitmap at Bits, described
// by Info, to the context: the source rectangle (XSrc, YSrc, Width, Height) lands at
// (XDest, YDest). Returns the number of scan lines copied; 0 when nothing could be.
int SetDIBitsToDevice(HDC hdc, int XDest, int YDest, DWORD Width, DWORD Height, int XSrc, int YSrc,
                      UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info,
                      UINT Usage);

}  // namespace cube

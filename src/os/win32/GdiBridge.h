// The real Windows GDI behind neutral types, for the plain platform layer (Gdi.cpp), which keeps
// <windows.h> out of its files: its own Gdi.h names HDC, BITMAPINFO, CreateDIBSection and the
// rest, in namespace cube, with the constants the system defines as macros.
#pragma once

#include <cstdint>

namespace cube::win32 {

// A DIB section of Width x |Height| 32-bit pixels (Height negative: the top row first in memory,
// as in a bitmap header): returns the real HBITMAP and stores its pixel memory, all zeros, in
// *Bits. Returns nullptr and stores nullptr when the system refuses.
void* CreateSection(int32_t Width, int32_t Height, void** Bits);

// Releases a section of CreateSection. False for nullptr or when the system refuses.
bool DeleteSection(void* Section);

// Copies a 32-bit top-down block of Width x Height pixel words, RowBytes apart, to the real
// device context RealHdc (an HDC) with its top-left corner at (X, Y), pixel for pixel. Returns
// the number of scan lines copied; 0 when nothing could be (RowBytes must be a multiple of 4 and
// hold Width words).
int SetBitsToDevice(void* RealHdc, int X, int Y, int Width, int Height, const uint32_t* Pixels,
                    int32_t RowBytes);

// The same block scaled to DestWidth x DestHeight at (X, Y), for scaled windows: every
// destination pixel is a copy of one source pixel, never a blend of several. Returns the number
// of scan lines copied; 0 when nothing could be.
int StretchBitsToDevice(void* RealHdc, int X, int Y, int DestWidth, int DestHeight, int Width,
                        int Height, const uint32_t* Pixels, int32_t RowBytes);

}  // namespace cube::win32

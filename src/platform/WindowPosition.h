// A window's proposed place as a window-position request carries it, and the desktop's work
// area it may snap to. Plain data; the Qt layer fills them in.
#pragma once

#include <cstdint>

inline constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr uint32_t SPI_GETWORKAREA = 0x0030;

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The outer left, top, width and height a move or resize proposes, in screen pixels. A handler
// may change them before they take effect.
struct WINDOWPOS {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t flags = 0;
};

struct TWMWindowPosChanging {
  uint32_t Msg = WM_WINDOWPOSCHANGING;
  WINDOWPOS* WindowPos = nullptr;
  intptr_t Result = 0;
};

// SPI_GETWORKAREA: the primary display's work area (the desktop less its panels) into *Param.
// Returns false when it cannot be read, leaving *Param alone.
bool SystemParametersInfoA(uint32_t Action, uint32_t UiParam, void* Param, uint32_t WinIni);

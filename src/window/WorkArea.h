// The desktop's work area: the primary display less its task bars and panels.
#pragma once

#include <cstdint>

#include "window/WindowPosition.h"

// A file of the Windows layer sees the system's own macro instead.
#if !defined(SPI_GETWORKAREA)
inline constexpr uint32_t SPI_GETWORKAREA = 0x0030;
#endif

// SPI_GETWORKAREA: the primary display's work area into *Param, right and bottom exclusive.
// Returns false when it cannot be read, leaving *Param alone.
bool SystemParametersInfoA(uint32_t Action, uint32_t UiParam, TRect* Param, uint32_t WinIni);

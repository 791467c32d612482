// The desktop's work area, as the screen the toolkit knows reports it.
#pragma once

#include <cstdint>

#include "platform/WindowPosition.h"

inline constexpr uint32_t SPI_GETWORKAREA = 0x0030;

// SPI_GETWORKAREA: the primary display's work area (the desktop less its panels) into *Param, a
// TRect. Returns false when it cannot be read, leaving *Param alone.
bool SystemParametersInfoA(uint32_t Action, uint32_t UiParam, void* Param, uint32_t WinIni);

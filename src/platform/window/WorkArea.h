// The desktop's work area: the primary display less its task bars and panels.
#pragma once

#include <cstdint>

#include "platform/WindowPosition.h"

inline constexpr uint32_t SPI_GETWORKAREA = 0x0030;

// SPI_GETWORKAREA: the primary display's work area into *Param. Returns false when it cannot be
// read, leaving *Param alone.
bool SystemParametersInfoA(uint32_t Action, uint32_t UiParam, TRect* Param, uint32_t WinIni);

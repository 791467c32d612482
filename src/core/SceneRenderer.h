// One complete frame: clear the back surface, draw the visible triangles filled and outlined,
// present it, flip the buffers, and time it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/BmpSpeed.h"
#include "core/CubeModel.h"
#include "core/SceneGeometry.h"
#include "core/TextureImage.h"
#include "platform/Gdi.h"

// The outline colour, a TColor: red 192, green 192, blue 0.
inline constexpr TColor kOutlineColor = 0xC0C0;

// The window's controls as a frame reads them: read once the frame's timing has started.
class TSceneControls {
 public:
  virtual ~TSceneControls() = default;
  virtual TSceneSettings ReadSettings() const = 0;
};

// The three edges of T on S in its pen colour: 0 -> 1, 1 -> 2, 2 -> 0.
void DrawWireTriangle(TTriangle2 T, TBmpSpeed& S);

// Clears S and draws the frame of Settings on it: the clear's border ring takes S's pen colour as
// it stands, then the pen becomes the outline colour; triangles in table order, each filled then
// outlined when it faces the viewer.
void DrawScene(const TSceneSettings& Settings, Extended AngleStep, const TCubeModel& CubeModel,
               const TTexCoords& TexCoords, const TTextureImage& Texture, TBmpSpeed& S);

// Renders Buffers[BackIndex], presents it on DC at (0, 0), flips BackIndex, and returns the
// frame rate of the timed span as caption text. If the span measured no time at all, the frame
// stays presented and flipped and std::domain_error reports the division by zero.
std::string RenderScene(TBmpSpeed* const (&Buffers)[2], uint8_t& BackIndex, Extended AngleStep,
                        const TCubeModel& CubeModel, const TTexCoords& TexCoords,
                        const TTextureImage& Texture, const TSceneControls& Controls, HDC DC,
                        std::string_view DecimalSeparator);

// One complete frame: clear the back surface, draw the visible triangles filled and outlined,
// present it, flip the buffers, and time it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/BmpSpeed.h"
#include "core/CubeModel.h"
#include "core/SampledTexture.h"
#include "core/SceneGeometry.h"
#include "gdi/Gdi.h"
#include "number/ExtendedReal.h"

namespace cube {

// The outline colour, a TColor: red 192, green 192, blue 0.
inline constexpr TColor kOutlineColor = 0xC0C0;

// What every frame is drawn from: the model, the texel triangle of each of its triangles, the
// radians of one slider step, and the texture.
struct TScene {
  const TCubeModel& CubeModel;
  const TTexCoords& TexCoords;
  Extended AngleStep;
  const TSampledTexture& Texture;
};

// The two surfaces frames are drawn on in turn: Buffers[BackIndex] takes the next one.
struct TFrameBuffers {
  TBmpSpeed* const (&Buffers)[2];
  uint8_t& BackIndex;
};

// The window's controls as a frame reads them: read once the frame's timing has started.
class TSceneControls {
 public:
  virtual ~TSceneControls() = default;
  virtual TSceneSettings ReadSettings() const = 0;
};

// Clears S and draws the frame of Settings on it: the clear's border ring takes S's pen colour as
// it stands, then the pen becomes the outline colour; triangles in table order, each filled then
// outlined when it faces the viewer.
void DrawScene(const TScene& Scene, const TSceneSettings& Settings, TBmpSpeed& S);

}  // namespace cube

// The three edges of T on S in its pen colour: 0 -> 1, 1 -> 2, 2 -> 0.
void DrawWireTriangle(cube::TTriangle2 T, TBmpSpeed& S);

// Renders the back surface with the settings Controls give, presents it on DC at (0, 0), flips
// the buffers, and returns the frame rate of the timed span as caption text with the user's
// DecimalSeparator. If the span measured no time at all, the frame stays presented and flipped
// and std::domain_error reports the division by zero.
std::string RenderScene(const cube::TScene& Scene, const cube::TFrameBuffers& Frames,
                        const cube::TSceneControls& Controls, cube::HDC DC,
                        std::string_view DecimalSeparator);

#include "core/SceneRenderer.h"

#include <stdexcept>

#include "core/FrameRate.h"
#include "core/TexturedTriangle.h"
#include "os/PerformanceCounter.h"

void DrawWireTriangle(cube::TTriangle2 T, TBmpSpeed& S) {
  const cube::TPoint2 list[4] = {T[0], T[1], T[2], T[0]};
  S.Polyline(list, 3);
}

namespace cube {

void DrawScene(const TScene& Scene, const TSceneSettings& Settings, TBmpSpeed& S) {
  const TRotation rotation = RotationFor(Settings.X, Settings.Y, Settings.Z, Scene.AngleStep);
  // The ring takes the pen of the previous frame on this surface: black the first time.
  S.Rectangle(0, 0, S.Width(), S.Height());
  S.FPenColor = kOutlineColor;
  const std::array<TTriangle2, kCubeTriangles> triangles =
      ScreenTriangles(Scene.CubeModel, rotation, Settings.Persp);
  for (int i = 0; i < kCubeTriangles; ++i) {
    const TTriangle2& screen = triangles[i];
    if (FacingValue(screen) <= 0)
      continue;  // turned away, or edge-on
    // Fill first, then outline: a later fill covers an earlier outline where they overlap.
    if (Settings.Textured)
      DrawTexturedTriangle(screen, Scene.TexCoords[i], S, Scene.Texture);
    if (Settings.Mesh)
      DrawWireTriangle(screen, S);
  }
}

}  // namespace cube

std::string RenderScene(const cube::TScene& Scene, const cube::TFrameBuffers& Frames,
                        const cube::TSceneControls& Controls, cube::HDC DC,
                        std::string_view DecimalSeparator) {
  int64_t frequency = 0, t0 = 0, t1 = 0;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&t0);
  TBmpSpeed& S = *Frames.Buffers[Frames.BackIndex];
  // The display may still be reading the frame before last from this surface.
  cube::GdiFlush();
  cube::DrawScene(Scene, Controls.ReadSettings(), S);
  S.Draw(DC, 0, 0);
  Frames.BackIndex ^= 1;
  QueryPerformanceCounter(&t1);
  const int64_t span = t1 - t0;
  if (span == 0)
    throw std::domain_error("Floating point division by zero");
  return cube::FormatFrameRate(Extended(frequency) / Extended(span), DecimalSeparator);
}

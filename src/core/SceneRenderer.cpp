#include "core/SceneRenderer.h"

#include <stdexcept>

#include "core/FrameRate.h"
#include "core/TexturedTriangle.h"
#include "platform/PerformanceCounter.h"

void DrawWireTriangle(TTriangle2 T, TBmpSpeed& S) {
  const TPoint2 list[4] = {T[0], T[1], T[2], T[0]};
  S.Polyline(list, 3);
}

void DrawScene(const TSceneSettings& Settings, Extended AngleStep, const TCubeModel& CubeModel,
               const TTexCoords& TexCoords, const TTextureImage& Texture, TBmpSpeed& S) {
  const TRotation rotation = RotationFor(Settings.X, Settings.Y, Settings.Z, AngleStep);
  // The ring takes the pen of the previous frame on this surface: black the first time.
  S.Rectangle(0, 0, 400, 400);
  S.FPenColor = kOutlineColor;
  const std::array<TTriangle2, kCubeTriangles> triangles =
      ScreenTriangles(CubeModel, rotation, Settings.Persp);
  for (int i = 0; i < kCubeTriangles; ++i) {
    const TTriangle2& screen = triangles[i];
    if (FacingValue(screen) <= 0)
      continue;  // turned away, or edge-on
    // Fill first, then outline: a later fill covers an earlier outline where they overlap.
    if (Settings.Textured)
      DrawTexturedTriangle(screen, TexCoords[i], S, Texture);
    if (Settings.Mesh)
      DrawWireTriangle(screen, S);
  }
}

std::string RenderScene(TBmpSpeed* const (&Buffers)[2], uint8_t& BackIndex, Extended AngleStep,
                        const TCubeModel& CubeModel, const TTexCoords& TexCoords,
                        const TTextureImage& Texture, const TSceneControls& Controls, HDC DC,
                        std::string_view DecimalSeparator) {
  int64_t frequency = 0, t0 = 0, t1 = 0;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&t0);
  TBmpSpeed& S = *Buffers[BackIndex];
  DrawScene(Controls.ReadSettings(), AngleStep, CubeModel, TexCoords, Texture, S);
  S.Draw(DC, 0, 0);
  BackIndex ^= 1;
  QueryPerformanceCounter(&t1);
  const int64_t span = t1 - t0;
  if (span == 0)
    throw std::domain_error("Floating point division by zero");
  return FormatFrameRate(Extended(frequency) / Extended(span), DecimalSeparator);
}

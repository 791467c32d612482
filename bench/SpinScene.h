// The spinning cube of the timer for the frame benchmarks: two surfaces, a texture (every face
// shows the whole image), the window's image, and the poses the timer steps through.
#pragma once

#include <cstdint>

#include "core/SceneRenderer.h"
#include "gdi/ImageDeviceContext.h"
#include "support/TexelImage.h"

namespace cube {

class SpinControls : public TSceneControls {
 public:
  TSceneSettings ReadSettings() const override { return settings; }
  TSceneSettings settings;
};

// The number of poses in a turn, and the timer's pose p: X at p, Y and Z one step behind.
inline constexpr int32_t kSpinPoses = 361;
inline TSceneSettings SpinPose(int32_t p, bool mesh, bool textured) {
  TSceneSettings s;
  s.X = p;
  s.Y = s.Z = p == 0 ? 360 : p - 1;
  s.Mesh = mesh;
  s.Textured = textured;
  return s;
}

class SpinScene {
 public:
  SpinScene(bool mesh, bool textured, int32_t width, int32_t height)
      : FImage(width, height), FMesh(mesh), FTextured(textured) {
    BuildCubeModel(FModel);
    BuildTexCoords(FTexCoords, width - 1, height - 1);
  }

  // The frame of the next pose, rendered and presented as the timer's tick does it.
  void RenderNext() {
    FControls.settings = SpinPose(FPose, FMesh, FTextured);
    FPose = FPose == kSpinPoses - 1 ? 0 : FPose + 1;
    RenderScene(Scene(), TFrameBuffers{FBuffers, FBackIndex}, FControls, &FWindow, ".");
  }

  TScene Scene() const { return TScene{FModel, FTexCoords, AngleStepFor(360), FImage.Texture()}; }
  TImageDeviceContext& Window() { return FWindow; }

 private:
  TBmpSpeed FB0{400, 400}, FB1{400, 400};
  TBmpSpeed* FBuffers[2] = {&FB0, &FB1};
  uint8_t FBackIndex = 0;
  TCubeModel FModel;
  TTexCoords FTexCoords;
  TexelImage FImage;
  TImageDeviceContext FWindow{400, 400};
  SpinControls FControls;
  bool FMesh, FTextured;
  int32_t FPose = 0;
};

}  // namespace cube

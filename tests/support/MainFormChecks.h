// What the tests of the main window's behaviour check its frames and loads with: files written
// for "Open image", and the frame presented last against the renderer's own for some settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "core/SampledTexture.h"
#include "core/SceneRenderer.h"
#include "support/BmpWriter.h"
#include "support/SurfaceProbe.h"

namespace cube {

inline std::string WriteTestFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + "cube_window_" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// A 24-bit bitmap of that size, written as a test file.
inline std::string WriteTestBitmap(const std::string& name, int32_t width, int32_t height) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  return WriteTestFile(name, WriteBmp(spec));
}

// The frame the renderer makes for these settings with the given texture coordinates (the
// window's own unless said), compared inside the border ring (whose colour depends on the
// surface's history).
inline void ExpectPresentedFrameShows(const TSceneSettings& settings,
                                      const TTexCoords& coverage = TexCoords) {
  TBmpSpeed expected(400, 400);
  const TSampledTexture texture(Texture->TextureImage());
  DrawScene(TScene{CubeModel, coverage, AngleStep, texture}, settings, expected);
  const TBmpSpeed& shown = *Buffers[BackIndex ^ 1];
  for (int y = 1; y < 399; ++y)
    for (int x = 1; x < 399; ++x)
      ASSERT_EQ(PixelAt(shown, x, y), PixelAt(expected, x, y))
          << x << "," << y << " for X " << settings.X << " Y " << settings.Y << " Z " << settings.Z;
}

inline TSceneSettings Pose(int x, int y, int z) {
  TSceneSettings s;
  s.X = x;
  s.Y = y;
  s.Z = z;
  return s;
}

}  // namespace cube

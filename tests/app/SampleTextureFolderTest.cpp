// Where the first "Open image" starts: the installed program's sample textures, found from the
// program's own folder under any prefix, or the build's copy beside a program in its build tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/SampleTextureFolder.h"

namespace fs = std::filesystem;

namespace {

class SampleTextureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name as well: WebAssembly gives every process the same number.
    root = fs::path(::testing::TempDir()) /
           ("cube_textures_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path Made(const fs::path& folder) {
    fs::create_directories(root / folder);
    return root / folder;
  }
  fs::path root;
};

}  // namespace

TEST_F(SampleTextureFolderTest, AnInstalledProgramFindsItsDataFolderUnderItsPrefix) {
  const fs::path bin = Made("opt/somewhere/bin");
  const fs::path textures = Made("opt/somewhere/share/softcube/textures");
  EXPECT_EQ(cube::SampleTextureFolder(bin.string()), textures.string());
}

TEST_F(SampleTextureFolderTest, AProgramInItsBuildTreeFindsTheBuildsCopy) {
  const fs::path build = Made("build/release");
  const fs::path textures = Made("build/release/textures");
  EXPECT_EQ(cube::SampleTextureFolder(build.string()), textures.string());
}

TEST_F(SampleTextureFolderTest, WithoutEitherTheDialogKeepsItsOwnStart) {
  EXPECT_EQ(cube::SampleTextureFolder(Made("bin").string()), "");
  // A plain file of that name is not a folder of textures.
  Made("share/softcube");
  std::ofstream((root / "share/softcube/textures").string()) << "x";
  EXPECT_EQ(cube::SampleTextureFolder((root / "bin").string()), "");
}

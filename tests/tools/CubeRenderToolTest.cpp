// cube-render as its users run it: arguments, outputs, failed loads and writes, and frames
// checked against what the window must show.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/BmpWriter.h"
#include "support/FullTurnFrameDigests.h"
#include "support/KnownFrames.h"

using namespace cube;

namespace {

struct Result {
  int status;
  std::string out, err;
};

std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "cube_render_" + std::to_string(::getpid()) + "_" + name;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Result RunCommand(const std::string& command) {
  const std::string out = Temp("stdout"), err = Temp("stderr");
  const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
  Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

// A run that has not ended after LimitSeconds is killed and reports status 124.
Result RunTool(const std::string& args, int LimitSeconds = 0) {
  const std::string limit = LimitSeconds > 0 ? "timeout " + std::to_string(LimitSeconds) + " " : "";
  return RunCommand(limit + std::string(CUBE_RENDER) + " " + args);
}

// A 24-bit bitmap of the test pattern as a file.
std::string TextureFile(const std::string& name, int32_t width, int32_t height) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  const std::string path = Temp(name);
  const auto bytes = WriteBmp(spec);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// The face fixture as a file: with it the sliders end at 160 and the face at rest shows one
// texel per pixel.
std::string FaceTextureFile(const std::string& name) {
  return TextureFile(name, kFaceTexels, kFaceTexels);
}

// What the tool printed first: a sanitizer build may add its own report after it.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n') + 1);
}

// The names a folder holds, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::perms Permissions(const std::string& path) {
  return std::filesystem::status(path).permissions();
}

// A folder of the test's own, empty at the start.
std::string NewFolder(const std::string& name) {
  const std::string folder = Temp(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  return folder;
}

uint32_t Word(const std::string& bmp, int x, int y) {
  uint32_t w;
  std::memcpy(&w, bmp.data() + 54 + (y * 400 + x) * 4, 4);
  return w;
}

}  // namespace

TEST(CubeRenderTool, BadArgumentsGetTheUsageAndExitTwo) {
  for (const char* args : {"--bogus", "--x", "--x 1.5", "--y abc", "frame.jpg", "a.bmp b.bmp",
                           "--bench 0", "--bench -3", "--texture", "--icon 15 i.png",
                           "--icon 1025 i.png", "--icon 48 i.bmp", "--icon 48"}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: cube-render"), std::string::npos) << args;
  }
}

TEST(CubeRenderTool, FailedLoadPrintsTheMessageAndWritesNothing) {
  const std::string bad = Temp("bad.bmp"), out = Temp("never.bmp");
  std::ofstream(bad) << "not a bitmap at all";
  const Result r = RunTool("--texture " + bad + " " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Bitmap image is not valid"), std::string::npos) << r.err;
  EXPECT_FALSE(std::ifstream(out).good());
  const Result missing = RunTool("--texture " + Temp("missing.bmp") + " " + out);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("missing.bmp"), std::string::npos) << missing.err;
  std::remove(bad.c_str());
}

// Every message the tool prints begins with its name, whatever went wrong.
TEST(CubeRenderTool, EveryMessageBeginsWithTheToolsName) {
  const std::string bad = Temp("named.bmp");
  std::ofstream(bad) << "not a bitmap at all";
  for (const std::string& arguments :
       {"--texture " + bad + " " + Temp("a.bmp"), "--texture " + Temp("absent.bmp"),
        Temp("no-such-folder") + "/frame.bmp", std::string("--x")}) {
    const Result r = RunTool(arguments);
    EXPECT_NE(r.status, 0) << arguments;
    EXPECT_EQ(r.err.rfind("cube-render: ", 0), 0u) << arguments << ": " << r.err;
  }
  std::remove(bad.c_str());
}

TEST(CubeRenderTool, TextureThatIsNotARegularFileFailsAtOnce) {
  const std::string fifo = Temp("fifo.bmp"), out = Temp("never.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO with no writer would block the load for good: the limit turns that into a failure.
  for (const std::string& name : {fifo, std::string("/dev/zero"), ::testing::TempDir()}) {
    const Result r = RunTool("--texture " + name + " " + out, 10);
    EXPECT_EQ(r.status, 1) << name << (r.status == 124 ? ": still loading after 10 s" : "");
    EXPECT_NE(r.err.find("Cannot open file \"" + name + "\""), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(out).good()) << name;
  }
  std::remove(fifo.c_str());
}

TEST(CubeRenderTool, StartUpFrameAsATopDownBitmapOfTheSurfaceBytes) {
  const std::string out = Temp("start.bmp");
  const Result r = RunTool(out);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bmp = Slurp(out);
  ASSERT_EQ(bmp.size(), 54u + 640000u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  int32_t width, height;
  uint16_t bits;
  uint32_t offset;
  std::memcpy(&offset, bmp.data() + 10, 4);
  std::memcpy(&width, bmp.data() + 18, 4);
  std::memcpy(&height, bmp.data() + 22, 4);
  std::memcpy(&bits, bmp.data() + 28, 2);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, -400);
  EXPECT_EQ(bits, 32);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x)
      ASSERT_EQ(Word(bmp, x, y), StartUpFrameWord(x, y)) << x << "," << y;
  std::remove(out.c_str());
}

TEST(CubeRenderTool, OpensTheTextureAndFitsItToTheFaces) {
  const std::string texture = FaceTextureFile("texture.bmp"), out = Temp("textured.bmp");
  const Result r = RunTool("--texture " + texture + " --no-mesh --textured " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bmp = Slurp(out);
  ASSERT_EQ(bmp.size(), 54u + 640000u);
  for (int y = 1; y < 399; ++y)
    for (int x = 1; x < 399; ++x)
      ASSERT_EQ(Word(bmp, x, y), TexturedFaceFrameWord(x, y)) << x << "," << y;
  // Later frames on the surface have the ring in the raw pen colour.
  EXPECT_EQ(Word(bmp, 0, 0), 0x0000C0C0u);
  std::remove(texture.c_str());
  std::remove(out.c_str());
}

TEST(CubeRenderTool, SlidersAndSwitchesGiveTheKnownPose) {
  const std::string out = Temp("pose.bmp");
  const Result r = RunTool("--x 30 --y 60 --z 90 --persp " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bmp = Slurp(out);
  ASSERT_EQ(bmp.size(), 54u + 640000u);
  // Every corner of the visible faces carries the outline colour; the centre of the cube
  // inside the outline is black.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {299, 141}, {172, 69}, {161, 127}, {331, 218}, {77, 273}, {230, 339}, {106, 187}})
    EXPECT_EQ(Word(bmp, x, y), kOutlineWord) << x << "," << y;
  std::remove(out.c_str());
}

// Frames of the spin timer's turn as the window draws them from a 256 x 256 image, textured and
// outlined, are the bytes recorded from the x87 build: a sample of the poses, in both views.
TEST(CubeRenderTool, FramesOfTheTurnAreTheBytesRecordedFromTheX87Build) {
  const std::string texture = TextureFile("turn.bmp", 256, 256), out = Temp("turn_frame.bmp");
  for (const int p : {1, 47, 90, 133, 222, 308, 360})
    for (const bool persp : {false, true}) {
      const std::string behind = std::to_string(p - 1);  // the timer's Y and Z
      const Result r =
          RunTool("--texture " + texture + " --textured --x " + std::to_string(p) + " --y " +
                  behind + " --z " + behind + (persp ? " --persp " : " ") + out);
      ASSERT_EQ(r.status, 0) << r.err;
      const std::string bmp = Slurp(out);
      ASSERT_EQ(bmp.size(), 54u + 640000u);
      const TFrameDigests& recorded = kFullTurnFrameDigests[p];
      EXPECT_EQ(FrameDigest(bmp.data() + 54, 160000),
                persp ? recorded.Perspective : recorded.Parallel)
          << "pose " << p << (persp ? ", perspective" : ", parallel");
    }
  std::remove(texture.c_str());
  std::remove(out.c_str());
}

// The PNG is the frame: its pixels, read back by the toolkit's own reader, are the bitmap's
// words, and the file is compressed (the raw samples are 480,000 bytes).
TEST(CubeRenderTool, PngHoldsTheFramesPixelsCompressed) {
  const std::string texture = TextureFile("png.bmp", 256, 256), bmp = Temp("png_frame.bmp"),
                    png = Temp("png_frame.png");
  for (const std::string& pose :
       {std::string(), "--texture " + texture + " --textured --persp --x 330 --y 45"}) {
    ASSERT_EQ(RunTool(pose + " " + bmp).status, 0) << pose;
    const Result r = RunTool(pose + " " + png);
    ASSERT_EQ(r.status, 0) << pose << ": " << r.err;
    const std::string words = Slurp(bmp);
    ASSERT_EQ(words.size(), 54u + 640000u);
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(400, 400)) << pose;
    EXPECT_FALSE(image.hasAlphaChannel()) << pose;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        ASSERT_EQ(image.pixel(x, y) & 0x00FFFFFFu, Word(words, x, y) & 0x00FFFFFFu)
            << pose << " at " << x << "," << y;
    EXPECT_LT(Slurp(png).size(), 480000u / 10) << pose;
  }
  std::remove(texture.c_str());
  std::remove(bmp.c_str());
  std::remove(png.c_str());
}

// A failed write is reported with the system's reason and a non-zero exit, and leaves the name
// as it was, with nothing beside it: a link to a full device stays that link, a folder that does
// not exist is not made, and a file too large for the limit on file sizes keeps its old bytes and
// permissions. Bitmaps and PNGs alike.
TEST(CubeRenderTool, FailedWritesAreReportedAndLeaveTheNameAsItWas) {
  namespace fs = std::filesystem;
  const std::string folder = NewFolder("failed_writes");
  const std::string texture = TextureFile("failed_writes.bmp", 256, 256);
  fs::create_symlink("/dev/full", folder + "/full.png");
  fs::create_symlink("/dev/full", folder + "/full.bmp");
  fs::create_directory(folder + "/folder.png");
  for (const char* kept : {"/kept.bmp", "/kept.png"}) {
    std::ofstream(folder + kept) << "old";
    fs::permissions(folder + kept, fs::perms(0640));
  }
  const std::vector<std::string> before = Entries(folder);
  // With a limit of one kilobyte on the files the tool writes, and the signal that would end it
  // ignored, the write fails after its first kilobyte (the textured PNG is several).
  const std::string limited = "trap '' XFSZ; ulimit -f 1; ";
  for (const auto& [name, prefix, reason] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"full.png", "", "No space left on device"},
           {"full.bmp", "", "No space left on device"},
           {"missing/frame.png", "", "No such file or directory"},
           {"folder.png", "", "Is a directory"},
           {"kept.bmp", limited, "File too large"},
           {"kept.png", limited, "File too large"}}) {
    const std::string out = folder + "/" + name;
    const Result r =
        RunCommand(prefix + CUBE_RENDER + " --texture " + texture + " --textured " + out);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(FirstLine(r.err), "cube-render: cannot write " + out + ": " + reason + "\n") << name;
    EXPECT_EQ(Entries(folder), before) << name;
  }
  for (const char* full : {"/full.png", "/full.bmp"})
    EXPECT_EQ(fs::read_symlink(folder + full), "/dev/full");
  for (const char* kept : {"/kept.bmp", "/kept.png"}) {
    EXPECT_EQ(Slurp(folder + kept), "old") << kept;
    EXPECT_EQ(Permissions(folder + kept), fs::perms(0640)) << kept;
  }
  fs::remove_all(folder);
  std::remove(texture.c_str());
}

// A name that is a link writes the file it leads to, and stays a link, whether that file exists
// or not; a file written over keeps its permissions, a new one gets those of any new file.
TEST(CubeRenderTool, WritesThroughLinksAndKeepsPermissions) {
  namespace fs = std::filesystem;
  const std::string folder = NewFolder("links");
  fs::create_directory(folder + "/sub");
  fs::create_symlink("sub/new.png", folder + "/new.png");  // leads to no file yet
  fs::create_symlink("second.bmp", folder + "/first.bmp");
  fs::create_symlink(folder + "/sub/old.bmp", folder + "/second.bmp");
  std::ofstream(folder + "/sub/old.bmp") << "old";
  fs::permissions(folder + "/sub/old.bmp", fs::perms(0640));
  for (const char* name : {"/new.png", "/first.bmp"}) {
    const Result r = RunTool(folder + name);
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
  }
  EXPECT_EQ(fs::read_symlink(folder + "/new.png"), "sub/new.png");
  EXPECT_EQ(fs::read_symlink(folder + "/first.bmp"), "second.bmp");
  EXPECT_EQ(Entries(folder),
            (std::vector<std::string>{"first.bmp", "new.png", "second.bmp", "sub"}));
  EXPECT_EQ(Entries(folder + "/sub"), (std::vector<std::string>{"new.png", "old.bmp"}));
  EXPECT_EQ(Slurp(folder + "/sub/new.png").substr(1, 3), "PNG");
  EXPECT_EQ(Slurp(folder + "/sub/old.bmp").size(), 54u + 640000u);
  EXPECT_EQ(Permissions(folder + "/sub/old.bmp"), fs::perms(0640));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Permissions(folder + "/sub/new.png"), fs::perms(0666 & ~mask));
  fs::remove_all(folder);
}

// A texture of 40000 x 30000 pixels (3.6 GB of rows) with the tool's address space limited to
// 3 GB: the load is refused with a message a user understands, and nothing is written.
TEST(CubeRenderTool, TextureLargerThanTheMemoryIsRefusedWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than the limit";
#else
  BmpSpec spec;
  spec.pixelData = std::vector<uint8_t>();
  std::vector<uint8_t> header = WriteBmp(spec);
  PutU32(header, 18, 40000);
  PutU32(header, 22, 30000);
  const std::string huge = Temp("huge.bmp"), out = Temp("huge_frame.bmp");
  std::ofstream(huge, std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  // The rows are a hole in the file: they take no room on the disk.
  std::filesystem::resize_file(huge, header.size() + RowStride(40000, 24) * 30000);
  const Result r = RunCommand("ulimit -v 3000000; " + std::string(CUBE_RENDER) + " --texture " +
                              huge + " " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstLine(r.err), "cube-render: Not enough memory to load \"" + huge + "\"\n");
  EXPECT_FALSE(std::ifstream(out).good());
  std::remove(huge.c_str());
#endif
}

TEST(CubeRenderTool, BenchReportsItsFramesAndPngIsWritten) {
  const std::string out = Temp("bench.png");
  const Result r = RunTool("--textured --bench 30 " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("30 frames in ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" frames/s"), std::string::npos) << r.out;
  EXPECT_EQ(Slurp(out).substr(1, 3), "PNG");
  std::remove(out.c_str());
}

TEST(CubeRenderTool, IconIsTheCubeAloneFillingATransparentSquare) {
  const std::string texture = FaceTextureFile("icon-texture.bmp"), out = Temp("icon.png");
  for (const int size : {16, 48, 256}) {
    const Result r = RunTool("--texture " + texture + " --x 330 --y 45 --persp --textured --icon " +
                             std::to_string(size) + " " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage icon(QString::fromStdString(out));
    ASSERT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    // The frame's ground and its ring are gone; the cube is opaque.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1},
                               std::pair{size - 1, size - 1}})
      EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << size << " at " << x << "," << y;
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    // Cut to the cube: it spans the square but for a small margin, where the whole frame
    // scaled down would leave a quarter of the square empty.
    QRect opaque;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (qAlpha(icon.pixel(x, y)) > 0)
          opaque |= QRect(x, y, 1, 1);
    EXPECT_GE(std::max(opaque.width(), opaque.height()), size - size / 16) << size;
  }
  std::remove(texture.c_str());
  std::remove(out.c_str());
}

TEST(CubeRenderTool, BothProgramsTellTheirVersionAndUsageWithoutADisplay) {
  for (const auto& [program, name] :
       {std::pair{std::string(CUBE_RENDER), "cube-render"}, std::pair{std::string(CUBE), "cube"}}) {
    const std::string bare = "env -u DISPLAY -u WAYLAND_DISPLAY " + program;
    const Result version = RunCommand(bare + " --version");
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.out, std::string(name) + " " + CUBE_EXPECTED_VERSION + "\n");
    const Result help = RunCommand(bare + " --help");
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + name + " ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "") << name;
  }
}

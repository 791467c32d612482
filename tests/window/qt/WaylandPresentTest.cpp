// Frames shown on a Wayland compositor (weston, headless, pixman: it holds a buffer until the next
// one replaces it; the test list starts it, at an output scale of 1 and of 2) by a subsurface whose
// buffers are the sections' memory, or scaled copies of it: a buffer the compositor still holds is
// waited for before its section is drawn into again, a window's frames after the first reach the
// compositor without a paint of the window, and at scale 1 memory the compositor cannot map is
// shown the toolkit's way.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/BmpSpeed.h"
#include "number/ExtendedReal.h"
#include "window/Application.h"
#include "window/qt/WaylandFramePresenter.h"
#include "window/qt/WindowDeviceContext.h"

using namespace cube;

namespace {

// A shown top-level window that counts its paints and shows blocks presented the widget's way.
class TCountingWindow final : public QWidget {
 public:
  TCountingWindow() : Context(this) {
    resize(200, 160);
    Context.Prepare();
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
  }
  TWindowDeviceContext Context;
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++Paints;
    QPainter painter(this);
    Context.PaintPending(painter);
  }
};

void Present(TWindowDeviceContext& Context, const TBmpSpeed& S) {
  Context.PutPixels(0, 0, S.Width(), S.Height(), reinterpret_cast<const uint32_t*>(S.Bits()),
                    S.RowBytes());
}

}  // namespace

TEST(WaylandPresent, AReplacedBufferIsWaitedForBeforeItsSectionIsDrawnInto) {
  TWaylandFramePresenter* presenter = TWaylandFramePresenter::Instance();
  ASSERT_NE(presenter, nullptr) << "this compositor takes no frames from shared memory";
  QWidget window;
  window.resize(200, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  wl_surface* parent = TWaylandFramePresenter::SurfaceOf(window.windowHandle());
  ASSERT_NE(parent, nullptr);

  TBmpSpeed a(64, 48), b(64, 48);
  TWaylandFrameArea area(*presenter);
  bool placed = false;
  const auto put = [&](const TBmpSpeed& S) {
    const TWordBlock block{reinterpret_cast<const uint32_t*>(S.Bits()), S.Width(), S.Height(),
                           S.RowBytes()};
    return area.Put(parent, 0, 0, block, FindSectionShare(S.Bits(), S.ImageSize()), 1, placed);
  };
  ASSERT_TRUE(put(a));
  EXPECT_TRUE(placed);
  EXPECT_FALSE(presenter->HoldsReplacedBuffers()) << "a shown buffer is no replaced one";
  // Taken in by the window's next commit, which the toolkit makes when it repaints.
  window.update();
  QTest::qWait(50);

  ASSERT_TRUE(put(b));
  EXPECT_FALSE(placed);
  // The compositor lets a go only once it has taken b, which no release taken so far can say.
  EXPECT_TRUE(presenter->HoldsReplacedBuffers());
  GdiFlush();
  EXPECT_FALSE(presenter->HoldsReplacedBuffers());
  EXPECT_TRUE(presenter->Usable());

  // And the same with the roles the other way round: a buffer can be shown again.
  ASSERT_TRUE(put(a));
  EXPECT_TRUE(presenter->HoldsReplacedBuffers());
  ASSERT_TRUE(presenter->WaitForReleases());
  EXPECT_FALSE(presenter->HoldsReplacedBuffers());
}

TEST(WaylandPresent, FramesAfterTheFirstReachTheCompositorWithoutAPaintOfTheWindow) {
  TCountingWindow window;
  TBmpSpeed frames[2] = {TBmpSpeed(120, 90), TBmpSpeed(120, 90)};
  // The first makes the subsurface, which the window's next paint and commit put in place.
  Present(window.Context, frames[0]);
  QTest::qWait(100);
  const int paints = window.Paints;
  for (int i = 1; i <= 10; ++i) {
    GdiFlush();
    Present(window.Context, frames[i % 2]);
  }
  QTest::qWait(100);
  EXPECT_EQ(window.Paints, paints);
}

TEST(WaylandPresent, AWindowShownAgainHasItsFramesOnItsNewSurface) {
  // Hidden, the window loses its surface; shown again, it has a new one (perhaps at the old one's
  // address), under which the first frame places a new subsurface: the window repaints once to
  // take it in. A frame that kept the old subsurface would show nowhere.
  TCountingWindow window;
  TBmpSpeed frames[2] = {TBmpSpeed(120, 90), TBmpSpeed(120, 90)};
  Present(window.Context, frames[0]);
  QTest::qWait(50);
  window.hide();
  QTest::qWait(50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  ASSERT_NE(TWaylandFramePresenter::SurfaceOf(window.windowHandle()), nullptr);
  int paints = window.Paints;
  GdiFlush();
  Present(window.Context, frames[1]);
  QTest::qWait(100);
  EXPECT_EQ(window.Paints, paints + 1) << "no new subsurface was placed";
  paints = window.Paints;
  for (int i = 0; i < 6; ++i) {
    GdiFlush();
    Present(window.Context, frames[i % 2]);
  }
  QTest::qWait(100);
  EXPECT_EQ(window.Paints, paints) << "the frames went back to the widget's way";
  EXPECT_TRUE(TWaylandFramePresenter::Instance()->Usable());
}

TEST(WaylandPresent, MemoryTheCompositorCannotMapIsPaintedByTheWindow) {
  TCountingWindow window;
  if (window.devicePixelRatioF() != 1.0)
    GTEST_SKIP() << "a scaled window's frames are copies, which any memory can give";
  // Heap words: no memory file a compositor could map.
  std::vector<uint32_t> words(120 * 90, 0x00336699u);
  const int paints = window.Paints;
  window.Context.PutPixels(0, 0, 120, 90, words.data(), 120 * 4);
  EXPECT_EQ(window.Paints, paints + 1) << "painted at once, from the caller's memory";
  // And from then on every block, sections included.
  TBmpSpeed frame(120, 90);
  Present(window.Context, frame);
  EXPECT_EQ(window.Paints, paints + 2);
}

int main(int argc, char** argv) {
  SetExtendedPrecision();
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "wayland");
  if (!Application->Initialize(argc, argv))
    return 1;
  return RUN_ALL_TESTS();
}

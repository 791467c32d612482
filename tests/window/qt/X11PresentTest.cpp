// Frames put into X windows from the shared memory of their sections, on a real X server (the
// test list starts one): what the server shows is the words where they lie, a put reaches it
// without its caller's help, a window that has gone or memory the server cannot map costs an error
// and no hang, and a form's frame area has its own window, made with the form, that shows the last
// frame again whenever it is exposed; memory that cannot be shared is shown the toolkit's way.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "core/BmpSpeed.h"
#include "number/ExtendedReal.h"
#include "window/Application.h"
#include "window/Form.h"
#include "window/qt/FrameView.h"
#include "window/qt/Widgets.h"
#include "window/qt/X11FramePresenter.h"

using namespace cube;

namespace {

xcb_connection_t* ToolkitConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The server has handled every request of the toolkit's so far.
void SyncToolkit() {
  xcb_connection_t* c = ToolkitConnection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// What the server shows in Width x Height pixels of Window from (X, Y), as 0x00RRGGBB.
std::vector<uint32_t> Shown(uint32_t Window, int X, int Y, int Width, int Height) {
  xcb_connection_t* c = ToolkitConnection();
  xcb_get_image_reply_t* reply =
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, int16_t(X),
                                        int16_t(Y), uint16_t(Width), uint16_t(Height), ~0u),
                          nullptr);
  std::vector<uint32_t> words;
  if (reply != nullptr && xcb_get_image_data_length(reply) == Width * Height * 4) {
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
    for (int i = 0; i < Width * Height; ++i)
      words.push_back(data[i] & 0xFFFFFF);
  }
  std::free(reply);
  return words;
}

// A surface whose every word differs from its neighbours'.
void Fill(TBmpSpeed& S, uint32_t Seed) {
  for (int y = 0; y < S.Height(); ++y)
    for (int x = 0; x < S.Width(); ++x)
      S.SetPixel(x, y, (Seed * 2654435761u + uint32_t(y * 977 + x * 131)) & 0xFFFFFF);
}

std::vector<uint32_t> Words(const TBmpSpeed& S, int X, int Y, int Width, int Height) {
  std::vector<uint32_t> words;
  for (int y = Y; y < Y + Height; ++y)
    for (int x = X; x < X + Width; ++x)
      words.push_back(S.PixelRow(y)[x] & 0xFFFFFF);
  return words;
}

// A shown top-level window with a frame view in it.
struct ViewInWindow {
  ViewInWindow(QRect Place) {
    top.resize(200, 160);
    view = new TFrameView(&top);
    view->setGeometry(Place);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->windowHandle()->isExposed(); }));
  }
  uint32_t Id() const { return uint32_t(view->winId()); }
  QWidget top;
  TFrameView* view;
};

}  // namespace

TEST(X11Present, TheServerShowsTheWordsWhereTheyLie) {
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  ASSERT_NE(presenter, nullptr) << "this X server takes no frames from shared memory";
  ViewInWindow window(QRect(10, 20, 64, 48));
  ASSERT_TRUE(presenter->Accepts(window.Id()));
  TBmpSpeed surface(100, 80);
  Fill(surface, 1);

  // A block from inside the surface, so that it starts at an offset in the memory file and its
  // rows are longer than it is wide; then the whole of a smaller one.
  const uint8_t* block = surface.Bits() + 7 * surface.RowBytes() + 5 * 4;
  const auto share = FindSectionShare(block, 47 * surface.RowBytes() + 64 * 4);
  ASSERT_TRUE(share);
  ASSERT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, surface.RowBytes(), *share));
  presenter->Finish();
  EXPECT_EQ(Shown(window.Id(), 0, 0, 64, 48), Words(surface, 5, 7, 64, 48));

  TBmpSpeed small(16, 8);
  Fill(small, 2);
  ASSERT_TRUE(presenter->Put(window.Id(), 3, 4, 16, 8, small.RowBytes(),
                             *FindSectionShare(small.Bits(), small.ImageSize())));
  presenter->Finish();
  EXPECT_EQ(Shown(window.Id(), 3, 4, 16, 8), Words(small, 0, 0, 16, 8));
  EXPECT_EQ(Shown(window.Id(), 0, 0, 3, 1), Words(surface, 5, 7, 3, 1));  // the rest stays
}

TEST(X11Present, APutReachesTheServerWhileItsCallerGoesOn) {
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  ASSERT_NE(presenter, nullptr);
  ViewInWindow window(QRect(0, 0, 64, 48));
  TBmpSpeed surface(64, 48);
  const auto share = FindSectionShare(surface.Bits(), surface.ImageSize());
  Fill(surface, 7);
  ASSERT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, surface.RowBytes(), *share));
  presenter->Finish();

  // Neither waited for nor followed by anything of the caller's that would write it.
  Fill(surface, 8);
  ASSERT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, surface.RowBytes(), *share));
  const std::vector<uint32_t> expected = Words(surface, 0, 0, 64, 48);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    shown = Shown(window.Id(), 0, 0, 64, 48) == expected;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(shown);
  presenter->Finish();
}

TEST(X11Present, APutIntoAWindowThatHasGoneEndsWithoutHanging) {
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  ASSERT_NE(presenter, nullptr);
  TBmpSpeed surface(64, 48);
  Fill(surface, 3);
  const auto share = FindSectionShare(surface.Bits(), surface.ImageSize());
  uint32_t gone = 0;
  {
    ViewInWindow window(QRect(0, 0, 64, 48));
    gone = window.Id();
  }
  SyncToolkit();
  EXPECT_TRUE(presenter->Put(gone, 0, 0, 64, 48, surface.RowBytes(), *share));
  presenter->Finish();  // the server's error settles it

  ViewInWindow window(QRect(0, 0, 64, 48));
  ASSERT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, surface.RowBytes(), *share));
  presenter->Finish();
  EXPECT_EQ(Shown(window.Id(), 0, 0, 64, 48), Words(surface, 0, 0, 64, 48));
}

TEST(X11Present, MemoryTheServerCannotMapIsRefusedWithoutHanging) {
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  ASSERT_NE(presenter, nullptr);
  ViewInWindow window(QRect(0, 0, 64, 48));
  // A pipe passes for a section's memory file, which the server cannot map: the attachment,
  // not waited for, is refused, and so is the put that uses it.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const TSectionShare unmappable{ends[0], 64 * 48 * 4, 0, UINT64_MAX};
  EXPECT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, 64 * 4, unmappable));
  presenter->Finish();  // the put's error settles it, after the attachment's
  EXPECT_FALSE(presenter->Put(window.Id(), 0, 0, 64, 48, 64 * 4, unmappable));
  close(ends[0]);
  close(ends[1]);

  // Sections that can be mapped still go.
  TBmpSpeed surface(64, 48);
  Fill(surface, 10);
  ASSERT_TRUE(presenter->Put(window.Id(), 0, 0, 64, 48, surface.RowBytes(),
                             *FindSectionShare(surface.Bits(), surface.ImageSize())));
  presenter->Finish();
  EXPECT_EQ(Shown(window.Id(), 0, 0, 64, 48), Words(surface, 0, 0, 64, 48));
}

namespace {

// What a stretch of the program made that lasts: windows of the window system (each surface the
// toolkit creates says so to its window), threads and open files (a connection is one).
class MadeWhile final : public QObject {
 public:
  MadeWhile() : FThreads(Entries("/proc/self/task")), FFiles(Entries("/proc/self/fd")) {
    qApp->installEventFilter(this);
  }
  ~MadeWhile() override { qApp->removeEventFilter(this); }
  int Windows() const { return FWindows; }
  int Threads() const { return Entries("/proc/self/task") - FThreads; }
  int Files() const { return Entries("/proc/self/fd") - FFiles; }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
      ++FWindows;
    }
    return false;
  }

 private:
  static int Entries(const char* Folder) {
    return int(std::distance(std::filesystem::directory_iterator(Folder),
                             std::filesystem::directory_iterator()));
  }
  int FWindows = 0;
  int FThreads, FFiles;
};

// A form whose paint handler presents its words at (0, 0), as the main window's does; they are
// a surface's unless the test points them elsewhere.
class FrameForm : public TForm {
 public:
  explicit FrameForm(TComponent* AOwner) : TForm(AOwner) {
    SetClientSize(120, 100);
    OnPaint = TNotifyEvent(this, &FrameForm::Painted);
  }
  void Painted(TObject*) {
    ++paints;
    Present(Canvas()->Handle());
  }
  void Present(HDC DC) const { DC->PutPixels(0, 0, 100, 80, words, surface.RowBytes()); }
  TFrameView* FrameArea() const { return cube::WidgetOf(*this)->findChild<TFrameView*>(); }
  TBmpSpeed surface{100, 80};
  const uint32_t* words = reinterpret_cast<const uint32_t*>(surface.Bits());
  int paints = 0;
};

// Whether Window comes to show Expected within a few seconds.
bool ComesToShow(uint32_t Window, const std::vector<uint32_t>& Expected) {
  return QTest::qWaitFor(
      [&] {
        TX11FramePresenter::Instance()->Finish();
        return Shown(Window, 0, 0, 100, 80) == Expected;
      },
      5000);
}

}  // namespace

// Whatever presenting needs once per window is made with the form, so that the start-up frame,
// presented from OnCreate before the window is shown, costs what any later frame does. The test
// list runs it alone too, in a process whose presenter is made by the form.
TEST(X11Present, TheFirstFramePresentedMakesNothing) {
  const MadeWhile formMade;
  FrameForm form(nullptr);
  EXPECT_GT(formMade.Windows(), 0);

  Fill(form.surface, 9);
  const MadeWhile presented;
  form.Present(form.Canvas()->Handle());
  EXPECT_EQ(presented.Windows(), 0);
  EXPECT_EQ(presented.Threads(), 0);
  EXPECT_EQ(presented.Files(), 0);
  // It went the frame area's way, which the window shows once on screen.
  TFrameView* area = form.FrameArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->geometry(), QRect(0, 0, 100, 80));
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(form)));
  EXPECT_TRUE(ComesToShow(uint32_t(area->winId()), Words(form.surface, 0, 0, 100, 80)));
}

TEST(X11Present, AFormsFrameAreaHasItsOwnWindowThatShowsTheLastFrameWhenExposed) {
  FrameForm form(nullptr);
  Fill(form.surface, 4);
  form.Present(form.Canvas()->Handle());  // the start-up frame, before the window is shown
  TFrameView* area = form.FrameArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->geometry(), QRect(0, 0, 100, 80));
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(form)));
  const uint32_t id = uint32_t(area->winId());
  EXPECT_TRUE(ComesToShow(id, Words(form.surface, 0, 0, 100, 80)));

  // A frame presented while the window is on screen goes straight there; nothing is painted.
  Fill(form.surface, 5);
  const int paints = form.paints;
  form.Present(form.Canvas()->Handle());
  TX11FramePresenter::Instance()->Finish();
  EXPECT_EQ(form.paints, paints);
  EXPECT_EQ(Shown(id, 0, 0, 100, 80), Words(form.surface, 0, 0, 100, 80));

  // Unmapped and mapped again, the area is exposed and shows what the paint handler presents:
  // words changed since, never presented, so that no leftover could pass for them.
  Fill(form.surface, 6);
  cube::WidgetOf(form)->hide();
  SyncToolkit();
  cube::WidgetOf(form)->show();
  EXPECT_TRUE(ComesToShow(id, Words(form.surface, 0, 0, 100, 80)));
  EXPECT_FALSE(area->isHidden());
}

TEST(X11Present, MemoryThatCannotBeSharedIsShownTheToolkitsWay) {
  std::vector<uint32_t> heap(100 * 80);
  for (size_t i = 0; i < heap.size(); ++i)
    heap[i] = uint32_t(i * 40503u) & 0xFFFFFF;

  // From the first frame on: no window of its own.
  {
    FrameForm form(nullptr);
    form.words = heap.data();
    form.Present(form.Canvas()->Handle());
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(form)));
    EXPECT_EQ(form.FrameArea(), nullptr);
    EXPECT_TRUE(ComesToShow(uint32_t(cube::WidgetOf(form)->winId()), heap));
  }
  // After frames from shared memory: the area's own window goes, and the form shows the frames.
  FrameForm form(nullptr);
  form.Present(form.Canvas()->Handle());
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cube::WidgetOf(form)));
  TFrameView* area = form.FrameArea();
  ASSERT_NE(area, nullptr);
  form.words = heap.data();
  form.Present(form.Canvas()->Handle());
  EXPECT_TRUE(area->isHidden());
  EXPECT_TRUE(ComesToShow(uint32_t(cube::WidgetOf(form)->winId()), heap));
}

int main(int argc, char** argv) {
  SetExtendedPrecision();
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (!Application->Initialize(argc, argv))
    return 1;
  return RUN_ALL_TESTS();
}

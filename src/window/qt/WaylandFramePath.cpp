#include "window/qt/WaylandFramePath.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include "window/qt/WaylandFramePresenter.h"

namespace cube {

// Tells when a top-level window's surface or its place in it may have changed, and whether the
// surface itself may have gone (hidden, the toolkit lets it go, and makes another when shown).
class TWindowWatch final : public QObject {
 public:
  TWindowWatch(QWindow* Window, std::function<void(bool SurfaceGone)> OnChange)
      : FWindow(Window), FOnChange(std::move(OnChange)) {
    Window->installEventFilter(this);
  }
  ~TWindowWatch() override {
    if (FWindow)
      FWindow->removeEventFilter(this);
  }
  QWindow* Window() const { return FWindow; }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::Show:
      case QEvent::Expose:
      case QEvent::Resize:
        FOnChange(false);
        break;
      case QEvent::Hide:
      case QEvent::PlatformSurface:
        FOnChange(true);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWindow> FWindow;
  std::function<void(bool)> FOnChange;
};

TWaylandFramePath::TWaylandFramePath(QWidget* Widget, TWaylandFramePresenter& Presenter)
    : FWidget(Widget), FSubsurface(std::make_unique<TWaylandFrameArea>(Presenter)) {}

TWaylandFramePath::~TWaylandFramePath() = default;

bool TWaylandFramePath::Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) {
  if (FGivenUp)
    return false;
  QWidget* window = FWidget->window();
  QWindow* handle = window->windowHandle();
  if (handle == nullptr || !FWidget->isVisible())
    return false;  // not on screen yet: the window's first paint shows the frame
  if (!FWindowWatch || FWindowWatch->Window() != handle) {
    FWindowWatch = std::make_unique<TWindowWatch>(handle, [this](bool SurfaceGone) {
      FSurfacePlace.reset();
      // A surface made again may well have the old one's address.
      if (SurfaceGone)
        FSubsurface->Forget();
    });
    FSurfacePlace.reset();
  }
  if (!FSurfacePlace) {
    // The window's surface begins at its frame, where the toolkit draws the window's decorations.
    const QMargins frame = handle->frameMargins();
    FSurfacePlace =
        TSurfacePlace{TWaylandFramePresenter::SurfaceOf(handle),
                      FWidget->mapTo(window, QPoint()) + QPoint(frame.left(), frame.top())};
  }
  auto* parent = static_cast<wl_surface*>(FSurfacePlace->Surface);
  if (parent == nullptr) {
    FSurfacePlace.reset();
    return false;
  }
  // A subsurface is not clipped to its parent: only what the widget shows of the block.
  const QRect visible = Block.intersected(FWidget->rect());
  if (visible.isEmpty())
    return true;
  const uint32_t* first = Pixels + size_t(visible.top() - Block.top()) * size_t(RowBytes / 4) +
                          (visible.left() - Block.left());
  const TWordBlock words{first, visible.width(), visible.height(), RowBytes};
  const QPoint at = FSurfacePlace->Origin + visible.topLeft();
  const qreal ratio = FWidget->devicePixelRatioF();
  const auto scale = int32_t(ratio);
  // Only an unscaled block is shown from the section itself.
  const std::optional<TSectionShare> share =
      scale == 1 ? FindSectionShare(first, BlockBytes(visible, RowBytes)) : std::nullopt;
  bool placed = false;
  if (scale != ratio || !FSubsurface->Put(parent, at.x(), at.y(), words, share, scale, placed)) {
    // From now on the widget paints every block.
    FSubsurface->Withdraw();
    FGivenUp = true;
    return false;
  }
  if (placed)
    FWidget->update(visible);  // the window's next commit puts the subsurface in its place
  return true;
}

}  // namespace cube

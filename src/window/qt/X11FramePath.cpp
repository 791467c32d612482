#include "window/qt/X11FramePath.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "window/qt/FrameView.h"
#include "window/qt/X11FramePresenter.h"

namespace cube {

// What a repaint of the frame area's own window hands its blocks to.
class TFrameAreaContext final : public TDeviceContext {
 public:
  explicit TFrameAreaContext(TX11FramePath& Path) : FPath(Path) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override {
    const QRect block(X, Y, Width, Height);
    if (Width > 0 && Height > 0 && !FPath.Present(block, Pixels, RowBytes))
      FPath.FWidget->update(block);  // painted the widget's way, soon
  }

 private:
  TX11FramePath& FPath;
};

TX11FramePath::TX11FramePath(QWidget* Widget, TX11FramePresenter& Presenter,
                             const std::function<void(TDeviceContext& FrameArea)>& OnExposed)
    : FWidget(Widget), FOnExposed(OnExposed) {
  // Only the frame area gets a native window: the controls beside it stay the toolkit's to paint.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  FFrameArea = new TFrameView(FWidget);
  // Hidden until the first block says where it goes; a child not hidden explicitly would be
  // shown with the form.
  FFrameArea->hide();
  FFrameArea->OnExposed = [this] { Exposed(); };
  // The form's window and the area's, made now rather than by the first block.
  FAccepted = Presenter.Accepts(uint32_t(FFrameArea->winId()));
}

TX11FramePath::~TX11FramePath() {
  delete FFrameArea;
}

bool TX11FramePath::LetUnplacedWindowGo() {
  if (FFrameArea == nullptr || FPlaced)
    return false;
  delete FFrameArea;
  FFrameArea = nullptr;
  return true;
}

bool TX11FramePath::Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) {
  if (FGivenUp || FFrameArea == nullptr)
    return false;
  const std::optional<TSectionShare> share = FindSectionShare(Pixels, BlockBytes(Block, RowBytes));
  if (!FPlaced && (!share || !FAccepted || !Place(Block))) {
    // Never shown: it goes, and the widget paints every block.
    FGivenUp = true;
    delete FFrameArea;
    FFrameArea = nullptr;
    return false;
  }
  // A block elsewhere, memory of another kind or a screen scaled since: the widget's way.
  if (Block != FFrameArea->geometry() || !share || FFrameArea->devicePixelRatioF() != 1.0) {
    GiveUp();
    return false;
  }
  const QWindow* window = FFrameArea->windowHandle();
  if (window == nullptr || !window->isExposed())
    return true;  // not on screen: the exposure shows the frame presented last
  // The presenter goes with the toolkit's display.
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  if (presenter == nullptr || !presenter->Put(uint32_t(FFrameArea->winId()), 0, 0, Block.width(),
                                              Block.height(), RowBytes, *share)) {
    GiveUp();
    return false;
  }
  return true;
}

bool TX11FramePath::Place(QRect Block) {
  // A control over the area would disappear under a window of its own.
  for (const QObject* child : FWidget->children()) {
    const auto* control = qobject_cast<const QWidget*>(child);
    if (control != nullptr && control != FFrameArea && !control->isWindow() &&
        !control->isHidden() && control->geometry().intersects(Block)) {
      return false;
    }
  }
  FFrameArea->setGeometry(Block);
  FFrameArea->lower();
  FFrameArea->show();
  FPlaced = true;
  return true;
}

void TX11FramePath::GiveUp() {
  FGivenUp = true;
  // Unmapped, it uncovers the widget's own paint of the area.
  FFrameArea->hide();
  FWidget->update(FFrameArea->geometry());
}

void TX11FramePath::Exposed() {
  if (FGivenUp || !FOnExposed)
    return;
  TFrameAreaContext frameArea(*this);
  FOnExposed(frameArea);
}

}  // namespace cube

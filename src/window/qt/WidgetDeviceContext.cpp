#include "window/qt/WidgetDeviceContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "window/qt/FrameView.h"
#include "window/qt/WaylandFramePresenter.h"
#include "window/qt/X11FramePresenter.h"

namespace cube {

namespace {

// The bytes a block of rows RowBytes apart reaches from its first pixel.
size_t BlockBytes(QRect Block, int32_t RowBytes) {
  return size_t(RowBytes) * size_t(Block.height() - 1) + size_t(Block.width()) * 4;
}

}  // namespace

// What a repaint of the frame area's own window hands its blocks to.
class TFrameAreaContext final : public TDeviceContext {
 public:
  explicit TFrameAreaContext(TWindowDeviceContext& Window) : FWindow(Window) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override {
    const QRect block(X, Y, Width, Height);
    if (Width > 0 && Height > 0 && !FWindow.PresentDirectly(block, Pixels, RowBytes))
      FWindow.FWidget->update(block);  // painted the widget's way, soon
  }

 private:
  TWindowDeviceContext& FWindow;
};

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

TWindowDeviceContext::TWindowDeviceContext(QWidget* Widget) : FWidget(Widget) {}

TWindowDeviceContext::~TWindowDeviceContext() = default;

void TWindowDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                     const uint32_t* Pixels, int32_t RowBytes) {
  ++FPutCount;
  if (Width <= 0 || Height <= 0)
    return;
  if (PresentDirectly(QRect(X, Y, Width, Height), Pixels, RowBytes))
    return;
  if (!FWidget->isVisible())
    return;
  FPixels = Pixels;
  FRect = QRect(X, Y, Width, Height);
  FRowBytes = RowBytes;
  // Painted now, from the caller's memory, which is only valid during this call.
  FWidget->repaint(FRect.intersected(FWidget->rect()));
  FPixels = nullptr;
}

void TWindowDeviceContext::Prepare() {
  if (FFrameArea != nullptr || FSubsurface || FFrameAreaRefused)
    return;
  if (TWaylandFramePresenter* wayland = TWaylandFramePresenter::Instance()) {
    // The subsurface needs the window's surface, which comes when the window is shown.
    FSubsurface = std::make_unique<TWaylandFrameArea>(*wayland);
    return;
  }
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  if (presenter == nullptr || FWidget->devicePixelRatioF() != 1.0) {
    FFrameAreaRefused = true;
    return;
  }
  // Only the frame area gets a native window: the controls beside it stay the toolkit's to paint.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  FFrameArea = new TFrameView(FWidget);
  // Hidden until the first block says where it goes; a child not hidden explicitly would be
  // shown with the form.
  FFrameArea->hide();
  FFrameArea->OnExposed = [this] { FrameAreaExposed(); };
  // The form's window and the area's, made now rather than by the first block.
  FFrameAreaAccepted = presenter->Accepts(uint32_t(FFrameArea->winId()));
}

bool TWindowDeviceContext::Unprepare() {
  if (FFrameArea == nullptr || FFrameAreaPlaced)
    return false;
  delete FFrameArea;
  FFrameArea = nullptr;
  FFrameAreaAccepted = false;
  return true;
}

bool TWindowDeviceContext::PresentDirectly(QRect Block, const uint32_t* Pixels, int32_t RowBytes) {
  if (FSubsurface)
    return PresentOnSubsurface(Block, Pixels, RowBytes);
  if (FFrameAreaRefused || FFrameArea == nullptr)
    return false;
  const std::optional<TSectionShare> share = FindSectionShare(Pixels, BlockBytes(Block, RowBytes));
  if (!FFrameAreaPlaced && (!share || !FFrameAreaAccepted || !PlaceFrameArea(Block))) {
    // Never shown: it goes, and the widget paints every block.
    FFrameAreaRefused = true;
    delete FFrameArea;
    FFrameArea = nullptr;
    return false;
  }
  // A block elsewhere, memory of another kind or a screen scaled since: the widget's way.
  if (Block != FFrameArea->geometry() || !share || FFrameArea->devicePixelRatioF() != 1.0) {
    GiveUpFrameArea();
    return false;
  }
  const QWindow* window = FFrameArea->windowHandle();
  if (window == nullptr || !window->isExposed())
    return true;  // not on screen: the exposure shows the frame presented last
  TX11FramePresenter* presenter = TX11FramePresenter::Instance();
  if (presenter == nullptr || !presenter->Put(uint32_t(FFrameArea->winId()), 0, 0, Block.width(),
                                              Block.height(), RowBytes, *share)) {
    GiveUpFrameArea();
    return false;
  }
  return true;
}

bool TWindowDeviceContext::PresentOnSubsurface(QRect Block, const uint32_t* Pixels,
                                               int32_t RowBytes) {
  if (FFrameAreaRefused)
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
    FFrameAreaRefused = true;
    return false;
  }
  if (placed)
    FWidget->update(visible);  // the window's next commit puts the subsurface in its place
  return true;
}

bool TWindowDeviceContext::PlaceFrameArea(QRect Block) {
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
  FFrameAreaPlaced = true;
  return true;
}

void TWindowDeviceContext::GiveUpFrameArea() {
  FFrameAreaRefused = true;
  if (FFrameArea == nullptr)
    return;
  // Unmapped, it uncovers the widget's own paint of the area.
  FFrameArea->hide();
  FWidget->update(FFrameArea->geometry());
}

void TWindowDeviceContext::FrameAreaExposed() {
  if (FFrameAreaRefused || !OnFrameAreaExposed)
    return;
  TFrameAreaContext frameArea(*this);
  OnFrameAreaExposed(frameArea);
}

QRect TWindowDeviceContext::PaintPending(QPainter& Painter) {
  if (FPixels == nullptr)
    return QRect();
  DrawWords(Painter, FRect.topLeft(),
            WrapPixels(FPixels, FRect.width(), FRect.height(), FRowBytes));
  return FRect;
}

void TPaintDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  DrawWords(FPainter, QPoint(X, Y), WrapPixels(Pixels, Width, Height, RowBytes));
}

namespace {

// Whether the alpha channel of what the painter draws into reaches the screen. A window's
// buffer has one on every platform here, but the X server ignores it for an ordinary window;
// a Wayland compositor blends with it.
bool AlphaReachesTheScreen(QPainter& Painter) {
  static const bool kX11 = QGuiApplication::platformName() == QLatin1String("xcb");
  if (kX11)
    return false;
  // The engine's device is what the pixels land in: a widget paints into its window's buffer.
  const QPaintDevice* device = Painter.paintEngine()->paintDevice();
  if (device->devType() == QInternal::Image)
    return static_cast<const QImage*>(device)->hasAlphaChannel();
  if (device->devType() == QInternal::Pixmap)
    return static_cast<const QPixmap*>(device)->hasAlphaChannel();
  return true;
}

// The copy that drawing the words would make, each word's fourth byte set to 0xFF on the way, in
// one pass: where the painter writes 32-bit words with alpha in the fourth byte into an image,
// unscaled, as a plain copy. False, with nothing drawn, anywhere else.
bool CopyOpaque(QPainter& Painter, QPoint At, const QImage& Words) {
  QPaintDevice* device = Painter.paintEngine()->paintDevice();
  if (device->devType() != QInternal::Image)
    return false;
  auto* target = static_cast<QImage*>(device);
  if (target->format() != QImage::Format_ARGB32_Premultiplied &&
      target->format() != QImage::Format_ARGB32) {
    return false;
  }
  const QTransform transform = Painter.deviceTransform();
  const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
  if (transform.type() > QTransform::TxTranslate || transform.dx() != offset.x() ||
      transform.dy() != offset.y() || Painter.opacity() != 1.0 ||
      Painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return false;
  }
  // Where the painter may draw: the paint event's area (the engine's system clip, in device
  // pixels; empty for all of them) and the painter's own clip.
  QRegion area = QRegion(QRect(At + offset, Words.size())).intersected(target->rect());
  const QRegion system = Painter.paintEngine()->systemClip();
  if (!system.isEmpty())
    area &= system;
  if (Painter.hasClipping())
    area &= Painter.clipRegion().translated(offset);
  for (const QRect& r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto* from =
          reinterpret_cast<const uint32_t*>(Words.constScanLine(y - At.y() - offset.y())) +
          (r.left() - At.x() - offset.x());
      // The engine's own buffer, written where it writes (a non-const scan line could detach it).
      auto* to =
          reinterpret_cast<uint32_t*>(const_cast<uchar*>(target->constScanLine(y))) + r.left();
      for (int x = 0; x < r.width(); ++x)
        to[x] = from[x] | 0xFF000000u;
    }
  }
  return true;
}

}  // namespace

void DrawWords(QPainter& Painter, QPoint At, const QImage& Words) {
  const bool opaqueByCopy = AlphaReachesTheScreen(Painter);
  if (opaqueByCopy && CopyOpaque(Painter, At, Words))
    return;
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(At, Words);
  if (opaqueByCopy) {
    // The copied words' fourth byte set to 0xFF in place: their colours as they are, opaque.
    Painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    Painter.fillRect(QRect(At, Words.size()), QColor(0, 0, 0, 255));
  }
  Painter.restore();
}

}  // namespace cube

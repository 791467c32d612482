#include "platform/qt/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/qt/AnnouncedFrame.h"
#include "platform/qt/EventDispatch.h"
#include "platform/qt/WindowPlacement.h"

namespace cube {

void TFormWidget::paintEvent(QPaintEvent* Event) {
  FForm->Paint(Event);
}

void TFormWidget::closeEvent(QCloseEvent* Event) {
  if (FForm->CloseQuery()) {
    Event->accept();
    if (FForm->EndsMessageLoop)
      QCoreApplication::quit();
  } else {
    Event->ignore();
  }
}

void TFormWidget::moveEvent(QMoveEvent*) {
  FForm->Moved();
}

bool TFormWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Expose && Watched == windowHandle())
    FForm->CentredWithFrame();
  return false;
}

}  // namespace cube

TForm::TForm(TComponent* AOwner)
    : TComponent(AOwner), FWidget(new cube::TFormWidget(this)), FWindowDC(FWidget) {
  FCanvas.FHandle = &FWindowDC;
  FWindowDC.OnFrameAreaExposed = [this](TDeviceContext& FrameArea) { PaintFrameArea(FrameArea); };
  // Every paint covers its whole area itself (the frame, or the form's colour), so nothing is
  // painted twice.
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  FWidget->setWindowTitle(QString());
  ApplyWindowFlags();
}

TForm::~TForm() {
  // Controls release their widgets while the client area still exists.
  DestroyComponents();
  delete FWidget;
}

void TForm::DoCreate() {
  OnCreate(this);
}

void TForm::Show() {
  const bool centre = !FShown && Position == poScreenCenter;
  if (centre)
    MoveToScreenCentre();
  FShown = true;
  FWidget->show();
  if (centre && DesktopPlacesWindows() && FWidget->windowHandle()) {
    // The window manager's frame is known only once the manager has taken the window, which
    // is after this; the centring so far counted the client area alone.
    FCentreWithFrame = true;
    FCentreDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    FWidget->windowHandle()->installEventFilter(FWidget);
  }
}

void TForm::MoveToScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  const QRect area = screen->geometry();
  const QSize size = FrameRect().size();
  const QPoint centre(area.x() + (area.width() - size.width()) / 2,
                      area.y() + (area.height() - size.height()) / 2);
  MoveFrameTo(RequestPosition(centre));
}

QRect TForm::FrameRect() const {
  if (const QWindow* window = FWidget->windowHandle(); window != nullptr && FWidget->isVisible()) {
    if (const std::optional<QMargins> frame = cube::AnnouncedFrameMargins(*window))
      return FWidget->geometry().marginsAdded(*frame);
  }
  return FWidget->frameGeometry();
}

void TForm::MoveFrameTo(QPoint Place) {
  QWindow* window = FWidget->windowHandle();
  if (window == nullptr || !FWidget->isVisible()) {
    FWidget->move(Place);
    return;
  }
  // A shown window is placed by its frame's corner directly: until the toolkit has heard where
  // the manager put it, the widget can take its own position for the frame's.
  if (const std::optional<QMargins> frame = cube::AnnouncedFrameMargins(*window))
    window->setPosition(Place + QPoint(frame->left(), frame->top()));
  else
    window->setFramePosition(Place);
}

bool TForm::CentredWithFrame() {
  if (!FCentreWithFrame)
    return false;
  // While the manager builds its frame, the toolkit can see none yet, or one half made (smaller
  // than the window), even once the window is on screen: only a frame around the whole window
  // counts, and it is looked for again shortly, for a while.
  const QRect frame = FrameRect(), client = FWidget->geometry();
  const bool framed = frame != client && frame.contains(client);
  if (!framed && std::chrono::steady_clock::now() < FCentreDeadline) {
    if (!FCentreRetryPending) {
      FCentreRetryPending = true;
      QTimer::singleShot(20, FWidget, [this] {
        FCentreRetryPending = false;
        CentredWithFrame();
      });
    }
    return false;
  }
  // Framed, or still without a frame, which leaves none to count: the first centring stands.
  FCentreWithFrame = false;
  if (QWindow* window = FWidget->windowHandle(); window != nullptr)
    window->removeEventFilter(FWidget);
  if (framed)
    MoveToScreenCentre();
  return framed;
}

void TForm::Close() {
  FWidget->close();
}

std::string TForm::Caption() const {
  return FWidget->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Value) {
  FWidget->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetClientSize(int Width, int Height) {
  FWidget->setFixedSize(Width, Height);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
  FFormStyle = Value;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window;
  if (FBorderStyle == bsToolWindow) {
    // A small caption with a close button only.
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  }
  if (FFormStyle == fsStayOnTop && DesktopPlacesWindows())
    flags |= Qt::WindowStaysOnTopHint;
  const bool visible = FWidget->isVisible();
  FWidget->setWindowFlags(flags);
  if (visible)
    FWidget->show();
}

void TForm::SetColor(uint32_t Rgb) {
  FColor = Rgb;
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(Rgb));
  FWidget->setPalette(palette);
}

void TForm::SetFont(const std::string& Name, int Height) {
  QFont font(QString::fromStdString(Name));
  font.setPixelSize(Height);
  font.setStyleHint(QFont::SansSerif);
  FWidget->setFont(font);
}

void TForm::WMWindowPosChanging(TWMWindowPosChanging&) {}

void TForm::Paint(QPaintEvent* Event) {
  QPainter painter(FWidget);
  // A frame being presented through the window's device context is drawn as it is. Controls
  // that changed with it (the slider whose move rendered it) are repainted in the same pass:
  // the rest of the area gets the form's own paint under them, as in any other paint, or they
  // would be drawn over their old look.
  QRegion rest = Event->region();
  const QRect presented = FWindowDC.PaintPending(painter);
  if (!presented.isEmpty()) {
    rest -= presented;
    if (rest.isEmpty())
      return;
    painter.setClipRegion(rest);
  }
  painter.fillRect(rest.boundingRect(), QColor::fromRgb(FColor));
  cube::TPaintDeviceContext paintDC(painter);
  FCanvas.FHandle = &paintDC;
  cube::DispatchEvent([&] { OnPaint(this); });
  FCanvas.FHandle = &FWindowDC;
}

void TForm::PaintFrameArea(TDeviceContext& FrameArea) {
  FCanvas.FHandle = &FrameArea;
  cube::DispatchEvent([&] { OnPaint(this); });
  FCanvas.FHandle = &FWindowDC;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  bool answered = false;
  cube::DispatchEvent([&] {
    OnCloseQuery(this, canClose);
    answered = true;
  });
  return answered && canClose;
}

QPoint TForm::RequestPosition(QPoint Proposed) {
  // Where the desktop places windows itself, there is no place to adjust.
  if (!DesktopPlacesWindows())
    return Proposed;
  WINDOWPOS place;
  place.x = Proposed.x();
  place.y = Proposed.y();
  const QSize size = FrameRect().size();
  place.cx = size.width();
  place.cy = size.height();
  TWMWindowPosChanging message;
  message.WindowPos = &place;
  cube::DispatchEvent([&] { WMWindowPosChanging(message); });
  return QPoint(place.x, place.y);
}

// X11 tells a window where it is only after a move: the rule is applied to that position, and
// a correction is made as a move of our own, which is not corrected again.
void TForm::Moved() {
  // The manager moves a window it takes into its frame, before showing it as a rule.
  if (CentredWithFrame())
    return;
  // While the window is being mapped it reports passing positions (its own origin inside the
  // manager's frame, say) that no one asked for: only a window on screen is moved by its user.
  const QWindow* window = FWidget->windowHandle();
  if (!FShown || !FWidget->isVisible() || window == nullptr || !window->isExposed())
    return;
  const QPoint now = FrameRect().topLeft();
  if (FSnapTarget) {
    // The answer to our own move (or the window manager's version of it): never chased, so a
    // manager that places the window elsewhere cannot start a loop.
    FSnapTarget.reset();
    return;
  }
  const QPoint wanted = RequestPosition(now);
  if (wanted != now) {
    FSnapTarget = wanted;
    MoveFrameTo(wanted);
  }
}

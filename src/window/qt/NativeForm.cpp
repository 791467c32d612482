#include "window/qt/NativeForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "window/Form.h"
#include "window/qt/AnnouncedFrame.h"
#include "window/qt/NativeControls.h"
#include "window/qt/Widgets.h"
#include "window/qt/WindowPlacement.h"

namespace cube {

void TFormWidget::paintEvent(QPaintEvent* Event) {
  FForm->Paint(Event);
}

void TFormWidget::closeEvent(QCloseEvent* Event) {
  if (FForm->FForm.CloseRequested())
    Event->accept();
  else
    Event->ignore();
}

void TFormWidget::DropNativeWindow() {
  destroy();
}

void TFormWidget::moveEvent(QMoveEvent*) {
  FForm->Moved();
}

bool TFormWidget::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Expose && Watched == windowHandle())
    FForm->CentredWithFrame();
  return false;
}

TQtForm::TQtForm(TForm& Form) : FForm(Form), FWidget(new TFormWidget(this)), FWindowDC(FWidget) {
  FWindowDC.OnFrameAreaExposed = [this](TDeviceContext& FrameArea) { PaintFrameArea(FrameArea); };
  // Every paint covers its whole area itself (the frame, or the form's colour), so nothing is
  // painted twice.
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  FWidget->setWindowTitle(QString());
}

TQtForm::~TQtForm() {
  delete FWidget;
}

void TQtForm::Show(bool Centre) {
  const bool centre = !FShown && Centre;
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

void TQtForm::MoveToScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  const QRect area = screen->geometry();
  const QSize size = FrameRect().size();
  const QPoint centre(area.x() + (area.width() - size.width()) / 2,
                      area.y() + (area.height() - size.height()) / 2);
  MoveFrameTo(RequestPosition(centre));
}

QRect TQtForm::FrameRect() const {
  if (const QWindow* window = FWidget->windowHandle(); window != nullptr && FWidget->isVisible()) {
    if (const std::optional<QMargins> frame = AnnouncedFrameMargins(*window))
      return FWidget->geometry().marginsAdded(*frame);
  }
  return FWidget->frameGeometry();
}

void TQtForm::MoveFrameTo(QPoint Place) {
  QWindow* window = FWidget->windowHandle();
  if (window == nullptr || !FWidget->isVisible()) {
    FWidget->move(Place);
    return;
  }
  // A shown window is placed by its frame's corner directly: until the toolkit has heard where
  // the manager put it, the widget can take its own position for the frame's.
  if (const std::optional<QMargins> frame = AnnouncedFrameMargins(*window))
    window->setPosition(Place + QPoint(frame->left(), frame->top()));
  else
    window->setFramePosition(Place);
}

bool TQtForm::CentredWithFrame() {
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

void TQtForm::ShowStyle(TFormBorderStyle Border, TFormStyle Style) {
  FBorder = Border;
  FStyle = Style;
  Qt::WindowFlags flags = Qt::Window;
  if (FBorder == bsToolWindow) {
    // A small caption with a close button only.
    flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  }
  if (FStyle == fsStayOnTop && DesktopPlacesWindows())
    flags |= Qt::WindowStaysOnTopHint;
  const bool visible = FWidget->isVisible();
  // The window made for other flags, with the frame area's inside, not yet shown: the toolkit
  // would make it again when it is shown (where staying on top changed), without the frame
  // area's. Both are made again now, for these flags.
  if (!visible && FWindowDC.Unprepare())
    FWidget->DropNativeWindow();
  FWidget->setWindowFlags(flags);
  // Before OnCreate presents the start-up frame, whose rate the caption shows.
  FWindowDC.Prepare();
  if (visible)
    FWidget->show();
}

void TQtForm::ShowColor(uint32_t Rgb) {
  FColor = Rgb;
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(Rgb));
  FWidget->setPalette(palette);
}

void TQtForm::Paint(QPaintEvent* Event) {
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
  TPaintDeviceContext paintDC(painter);
  FForm.PaintWith(&paintDC);
}

void TQtForm::PaintFrameArea(TDeviceContext& FrameArea) {
  FForm.PaintWith(&FrameArea);
}

QPoint TQtForm::RequestPosition(QPoint Proposed) {
  // Where the desktop places windows itself, there is no place to adjust.
  if (!DesktopPlacesWindows())
    return Proposed;
  WINDOWPOS place;
  place.x = Proposed.x();
  place.y = Proposed.y();
  const QSize size = FrameRect().size();
  place.cx = size.width();
  place.cy = size.height();
  FForm.RequestPlace(place);
  return QPoint(place.x, place.y);
}

// X11 tells a window where it is only after a move: the rule is applied to that position, and
// a correction is made as a move of our own, which is not corrected again.
void TQtForm::Moved() {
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

void TQtForm::ShowCaption(const std::string& Caption) {
  FWidget->setWindowTitle(QString::fromStdString(Caption));
}

void TQtForm::ShowClientSize(int Width, int Height) {
  FWidget->setFixedSize(Width, Height);
}

void TQtForm::ShowFont(const std::string& Name, int Height) {
  QFont font(QString::fromStdString(Name));
  font.setPixelSize(Height);
  font.setStyleHint(QFont::SansSerif);
  FWidget->setFont(font);
}

void TQtForm::ShowTabOrder(const std::vector<TNativeControl*>& Chain) {
  for (size_t i = 0; i + 1 < Chain.size(); ++i)
    QWidget::setTabOrder(WidgetOf(*Chain[i]), WidgetOf(*Chain[i + 1]));
}

void TQtForm::Close() {
  FWidget->close();
}

bool TQtForm::Visible() const {
  return FWidget->isVisible();
}

QWidget* WidgetOf(const TForm& Form) {
  return static_cast<const TQtForm&>(Form.Native()).Widget();
}

}  // namespace cube

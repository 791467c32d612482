// A form's native window on the toolkit: its top-level widget, the window's device context, its
// placement (centring with the window manager's frame, snapping through the form's
// WMWindowPosChanging) and the events it passes to the form.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <chrono>
#include <optional>

#include "window/Platform.h"
#include "window/qt/WindowDeviceContext.h"

class QPaintEvent;
class TForm;

namespace cube {

class TQtForm;

// The widget behind a form; it only passes its events on.
class TFormWidget final : public QWidget {
 public:
  explicit TFormWidget(TQtForm* Form) : FForm(Form) {}
  // Lets the window system's window go, with those inside it; the next use makes it again.
  void DropNativeWindow();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  // Watches the window's first exposure.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TQtForm* FForm;
};

class TQtForm final : public TNativeForm {
 public:
  explicit TQtForm(TForm& Form);
  ~TQtForm() override;
  TQtForm(const TQtForm&) = delete;
  TQtForm& operator=(const TQtForm&) = delete;

  TDeviceContext& WindowContext() override { return FWindowDC; }
  void ShowStyle(TFormBorderStyle Border, TFormStyle Style) override;
  void ShowCaption(const std::string& Caption) override;
  void ShowClientSize(int Width, int Height) override;
  void ShowColor(uint32_t Rgb) override;
  void ShowFont(const std::string& Name, int Height) override;
  void ShowTabOrder(const std::vector<TNativeControl*>& Chain) override;
  void Show(bool Centre) override;
  void Close() override;
  bool Visible() const override;

  QWidget* Widget() const { return FWidget; }
  TWindowDeviceContext& WindowDC() { return FWindowDC; }

 private:
  friend class TFormWidget;
  void Paint(QPaintEvent* Event);
  // The frame area's own window must be shown again: OnPaint presents into FrameArea.
  void PaintFrameArea(TDeviceContext& FrameArea);
  void Moved();
  void MoveToScreenCentre();
  // The window with the manager's frame, in screen coordinates, and a move of it by its corner.
  QRect FrameRect() const;
  void MoveFrameTo(QPoint Place);
  // Once the window manager's frame is known, centres the window again with it, and says
  // whether it did. A frame is waited for until shortly after the window was shown.
  bool CentredWithFrame();
  QPoint RequestPosition(QPoint Proposed);

  TForm& FForm;
  TFormWidget* FWidget;
  TFormBorderStyle FBorder = bsSizeable;
  TFormStyle FStyle = fsNormal;
  TWindowDeviceContext FWindowDC;
  uint32_t FColor = 0xF0F0F0;
  bool FShown = false;
  bool FCentreWithFrame = false;
  // Until when a frame the manager is still building is waited for.
  std::chrono::steady_clock::time_point FCentreDeadline;
  bool FCentreRetryPending = false;
  // The place our own snap moved the window to: the move it causes is not snapped again.
  std::optional<QPoint> FSnapTarget;
};

}  // namespace cube

// TForm: a top-level window with a client area that controls sit on, a caption, a canvas whose
// device context receives frames, and the events a form raises.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <optional>
#include <string>

#include "platform/Gdi.h"
#include "platform/WindowPosition.h"
#include "platform/qt/Object.h"
#include "platform/qt/WidgetDeviceContext.h"

class QPaintEvent;
class TForm;

enum TFormBorderStyle { bsSizeable, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

// The device-context handle of the canvas: during a paint event, the one for the area being
// repainted; otherwise the window's own.
class TCanvas {
 public:
  HDC Handle() const { return FHandle; }

 private:
  friend class TForm;
  HDC FHandle = nullptr;
};

namespace cube {

// The widget behind a form; it only passes its events on.
class TFormWidget final : public QWidget {
 public:
  explicit TFormWidget(TForm* Form) : FForm(Form) {}

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  // Watches the window's first exposure.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TForm* FForm;
};

}  // namespace cube

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // OnCreate, once the form and all its components exist.
  void DoCreate();

  // Shows the form; the first time, centred if Position asks for it. Every placement passes
  // through WMWindowPosChanging.
  void Show();
  // Asks the form to close, as the close button does.
  void Close();
  bool Visible() const { return FWidget->isVisible(); }

  std::string Caption() const;
  void SetCaption(const std::string& Value);
  void SetClientSize(int Width, int Height);
  int ClientWidth() const { return FWidget->width(); }
  int ClientHeight() const { return FWidget->height(); }
  void SetBorderStyle(TFormBorderStyle Value);
  void SetFormStyle(TFormStyle Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  TFormStyle FormStyle() const { return FFormStyle; }
  // A colour as QColor understands 0xRRGGBB.
  void SetColor(uint32_t Rgb);
  // The form's font, inherited by its controls; Height in pixels.
  void SetFont(const std::string& Name, int Height);

  TCanvas* Canvas() { return &FCanvas; }
  // Frames handed to the window's own device context so far.
  int PresentedFrames() const { return FWindowDC.PutCount(); }
  // The client area that controls are placed on.
  QWidget* Widget() const { return FWidget; }

  TPosition Position = poDesigned;
  // Set by the application on its main form: closing that form ends the message loop.
  bool EndsMessageLoop = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TCloseQueryEvent OnCloseQuery;

  // Runs before a proposed place takes effect; a handler may change Message.WindowPos's x and
  // y. The base form adds nothing.
  virtual void WMWindowPosChanging(TWMWindowPosChanging& Message);

 private:
  friend class cube::TFormWidget;
  void Paint(QPaintEvent* Event);
  // The frame area's own window must be shown again: OnPaint presents into FrameArea.
  void PaintFrameArea(TDeviceContext& FrameArea);
  bool CloseQuery();
  void Moved();
  void MoveToScreenCentre();
  // The window with the manager's frame, in screen coordinates, and a move of it by its corner.
  QRect FrameRect() const;
  void MoveFrameTo(QPoint Place);
  // Once the window manager's frame is known, centres the window again with it, and says
  // whether it did. A frame is waited for until shortly after the window was shown.
  bool CentredWithFrame();
  QPoint RequestPosition(QPoint Proposed);
  void ApplyWindowFlags();

  cube::TFormWidget* FWidget;
  cube::TWindowDeviceContext FWindowDC;
  TCanvas FCanvas;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  uint32_t FColor = 0xF0F0F0;
  bool FShown = false;
  bool FCentreWithFrame = false;
  // Until when a frame the manager is still building is waited for.
  std::chrono::steady_clock::time_point FCentreDeadline;
  bool FCentreRetryPending = false;
  // The place our own snap moved the window to: the move it causes is not snapped again.
  std::optional<QPoint> FSnapTarget;
};

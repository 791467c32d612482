// TForm: a top-level window with a client area that controls sit on, a caption, a canvas whose
// device context receives frames, and the events a form raises. The native window behind it is
// the platform's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdi/Gdi.h"
#include "window/Object.h"
#include "window/WindowPosition.h"

class TForm;

enum TFormBorderStyle { bsSizeable, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

namespace cube {
// The platform's side of a form: its native window, the window's device context, and how the
// window's events reach the form.
class TFormPeer;
}  // namespace cube

// The device-context handle of the canvas: during a paint event, the one for the area being
// repainted; otherwise the window's own.
class TCanvas {
 public:
  cube::HDC Handle() const { return FHandle; }

 private:
  friend class TForm;
  cube::HDC FHandle = nullptr;
};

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
  bool Visible() const;

  std::string Caption() const;
  void SetCaption(const std::string& Value);
  void SetClientSize(int Width, int Height);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetBorderStyle(TFormBorderStyle Value);
  void SetFormStyle(TFormStyle Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  TFormStyle FormStyle() const { return FFormStyle; }
  // The client area's colour, 0xRRGGBB.
  void SetColor(uint32_t Rgb);
  uint32_t Color() const { return FColor; }
  // The form's font, inherited by its controls; Height in pixels.
  void SetFont(const std::string& Name, int Height);

  TCanvas* Canvas() { return &FCanvas; }
  // Frames handed to the window's own device context so far.
  int PresentedFrames() const;

  TPosition Position = poDesigned;
  // Set by the application on its main form: closing that form ends the message loop.
  bool EndsMessageLoop = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TCloseQueryEvent OnCloseQuery;

  // Runs before a proposed place takes effect; a handler may change Message.WindowPos's x and
  // y. The base form adds nothing.
  virtual void WMWindowPosChanging(TWMWindowPosChanging& Message);

  // What the platform's window calls.
  // A paint: OnPaint runs with the canvas handing out Painted, then the window's own context.
  void PaintWith(cube::HDC Painted);
  // A close request: whether OnCloseQuery lets the window close. An error in it says no.
  bool CloseQuery();
  // A proposed place of the window's outer corner and size: WMWindowPosChanging may move it.
  void RequestPlace(cube::WINDOWPOS& Place);

  cube::TFormPeer& Peer() const { return *FPeer; }

 private:
  std::unique_ptr<cube::TFormPeer> FPeer;
  TCanvas FCanvas;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  uint32_t FColor = 0xF0F0F0;
  cube::HDC FWindowDC =
      nullptr;  // the window's own context, which the canvas hands out between paints
};

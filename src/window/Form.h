// TForm: a top-level window with a client area that controls sit on, a caption, a canvas whose
// device context receives frames, and the events a form raises. It keeps its own settings and
// has its platform's native window show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdi/Gdi.h"
#include "window/FormStyle.h"
#include "window/Object.h"
#include "window/WindowPosition.h"

namespace cube {
class TNativeForm;

// The window's own device context as the canvas hands it out: every block goes on to the native
// window's, and is counted.
class TPresentingContext final : public TDeviceContext {
 public:
  explicit TPresentingContext(TDeviceContext& Window) : FWindow(Window) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override {
    ++FPutCount;
    FWindow.PutPixels(X, Y, Width, Height, Pixels, RowBytes);
  }
  int PutCount() const { return FPutCount; }

 private:
  TDeviceContext& FWindow;
  int FPutCount = 0;
};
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

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  void SetClientSize(int Width, int Height);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  void SetBorderStyle(TFormBorderStyle Value);
  void SetFormStyle(TFormStyle Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  TFormStyle FormStyle() const { return FFormStyle; }
  // The client area's colour, 0xRRGGBB.
  void SetColor(uint32_t Rgb);
  uint32_t Color() const { return FColor; }
  // The form's font, inherited by its controls; Height in pixels.
  void SetFont(const std::string& Name, int Height);
  const std::string& FontName() const { return FFontName; }
  int FontHeight() const { return FFontHeight; }

  TCanvas* Canvas() { return &FCanvas; }
  // Frames handed to the window's own device context so far.
  int PresentedFrames() const { return FWindowDC.PutCount(); }

  TPosition Position = poDesigned;
  // Set by the application on its main form: closing that form ends the message loop.
  bool EndsMessageLoop = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TCloseQueryEvent OnCloseQuery;

  // Runs before a proposed place takes effect; a handler may change Message.WindowPos's x and
  // y. The base form adds nothing.
  virtual void WMWindowPosChanging(TWMWindowPosChanging& Message);

  // What the platform's window reports.
  // A paint: OnPaint runs with the canvas handing out Painted, then the window's own context.
  void PaintWith(cube::HDC Painted);
  // A close request: whether OnCloseQuery lets the window close (an error in it says no). A
  // main form that may close ends the message loop.
  bool CloseRequested();
  // A proposed place of the window's outer corner and size: WMWindowPosChanging may move it.
  void RequestPlace(cube::WINDOWPOS& Place);

  cube::TNativeForm& Native() const { return *FNative; }

 private:
  // Whether OnCloseQuery lets the window close; an error in it says no.
  bool CloseQuery();

  std::unique_ptr<cube::TNativeForm> FNative;
  cube::TPresentingContext FWindowDC;
  TCanvas FCanvas;
  std::string FCaption;
  int FClientWidth = 0;
  int FClientHeight = 0;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  uint32_t FColor = 0xF0F0F0;
  std::string FFontName;
  int FFontHeight = 0;
};

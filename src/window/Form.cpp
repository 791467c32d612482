/*
 * Joins a form's settings and events to its platform window. Each setter stores its value, then
 * has the native window show it. The native window calls back into PaintWith, CloseRequested and
 * RequestPlace, each running the user's handler through event dispatch, so an error is reported
 * instead of reaching the platform. Outside a paint the canvas hands out the window's own counting
 * context.
 */
#include "window/Form.h"

#include "window/EventDispatch.h"
#include "window/Platform.h"

TForm::TForm(TComponent* AOwner)
    : TComponent(AOwner),
      FNative(cube::Platform().MakeForm(*this)),
      FWindowDC(FNative->WindowContext()) {
  FCanvas.FHandle = &FWindowDC;
  // The native window shows the defaults, sizeable and normal, before any setter runs.
  FNative->ShowStyle(FBorderStyle, FFormStyle);
}

TForm::~TForm() {
  // Controls let their native windows go while the form's still exists.
  DestroyComponents();
}

void TForm::DoCreate() {
  OnCreate(this);
}

void TForm::Show() {
  FNative->Show(Position == poScreenCenter);
}

void TForm::Close() {
  FNative->Close();
}

bool TForm::Visible() const {
  return FNative->Visible();
}

void TForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  FNative->ShowCaption(Value);
}

void TForm::SetClientSize(int Width, int Height) {
  FClientWidth = Width;
  FClientHeight = Height;
  FNative->ShowClientSize(Width, Height);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  FNative->ShowStyle(FBorderStyle, FFormStyle);
}

void TForm::SetFormStyle(TFormStyle Value) {
  FFormStyle = Value;
  FNative->ShowStyle(FBorderStyle, FFormStyle);
}

void TForm::SetColor(uint32_t Rgb) {
  FColor = Rgb;
  FNative->ShowColor(Rgb);
}

void TForm::SetFont(const std::string& Name, int Height) {
  FFontName = Name;
  FFontHeight = Height;
  FNative->ShowFont(Name, Height);
}

void TForm::WMWindowPosChanging(TWMWindowPosChanging&) {}

void TForm::PaintWith(cube::HDC Painted) {
  FCanvas.FHandle = Painted;
  cube::DispatchEvent([&] { OnPaint(this); });
  // Reached even when OnPaint throws, since DispatchEvent catches the error.
  FCanvas.FHandle = &FWindowDC;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  bool answered = false;
  cube::DispatchEvent([&] {
    OnCloseQuery(this, canClose);
    answered = true;
  });
  // answered stays false when OnCloseQuery throws, so an error refuses the close even if canClose
  // was still true.
  return answered && canClose;
}

bool TForm::CloseRequested() {
  if (!CloseQuery())
    return false;
  if (EndsMessageLoop)
    cube::Platform().Quit();
  return true;
}

void TForm::RequestPlace(cube::WINDOWPOS& Place) {
  TWMWindowPosChanging message;
  message.WindowPos = &Place;
  cube::DispatchEvent([&] { WMWindowPosChanging(message); });
}

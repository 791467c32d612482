#include "window/Form.h"

#include "window/EventDispatch.h"

void TForm::DoCreate() {
  OnCreate(this);
}

void TForm::WMWindowPosChanging(TWMWindowPosChanging&) {}

void TForm::PaintWith(cube::HDC Painted) {
  FCanvas.FHandle = Painted;
  cube::DispatchEvent([&] { OnPaint(this); });
  FCanvas.FHandle = FWindowDC;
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

void TForm::RequestPlace(cube::WINDOWPOS& Place) {
  TWMWindowPosChanging message;
  message.WindowPos = &Place;
  cube::DispatchEvent([&] { WMWindowPosChanging(message); });
}

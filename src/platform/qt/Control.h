// TControl: a component with a widget on a form's client area, at a place and size in client
// pixels, in the form's tab order.
#pragma once

#include <QWidget>

#include <vector>

#include "platform/qt/Form.h"
#include "platform/qt/Object.h"

class TControl : public TComponent {
 public:
  ~TControl() override { delete FWidget; }

  virtual void SetBounds(int Left, int Top, int Width, int Height) {
    FWidget->setGeometry(Left, Top, Width, Height);
  }
  int Left() const { return FWidget->x(); }
  int Top() const { return FWidget->y(); }
  int Width() const { return FWidget->width(); }
  int Height() const { return FWidget->height(); }

  // -1: not a tab stop.
  int TabOrder = -1;

  QWidget* Widget() const { return FWidget; }

 protected:
  TControl(TForm* AOwner, QWidget* Widget) : TComponent(AOwner), FWidget(Widget) {}

 private:
  QWidget* FWidget;
};

namespace cube {
// Chains the controls' keyboard focus in the order of their TabOrder values.
void ApplyTabOrder(std::vector<TControl*> Controls);
}  // namespace cube

#include "window/CheckBox.h"

#include "window/EventDispatch.h"
#include "window/Platform.h"

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner),
      FCaption(Caption),
      FNative(cube::Platform().MakeCheckBox(*this, AOwner->Native())) {
  Adopt(*FNative);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetChecked(bool Value) {
  if (Value == FChecked)
    return;
  FChecked = Value;
  FNative->ShowChecked(FChecked);
  OnClick(this);
}

void TCheckBox::Click() {
  // A native box may have turned already; it shows the stored state either way.
  FChecked = !FChecked;
  FNative->ShowChecked(FChecked);
  cube::DispatchEvent([this] { OnClick(this); });
}

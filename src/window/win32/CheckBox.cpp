#include "window/CheckBox.h"

#include "os/win32/WideText.h"
#include "window/EventDispatch.h"
#include "window/Form.h"
#include "window/win32/FormPeer.h"

TCheckBox::TCheckBox(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner,
               std::make_unique<cube::TControlPeer>(*AOwner, L"BUTTON", BS_AUTOCHECKBOX, Caption)) {
  Peer().Control = this;
  Peer().FitsCaption = true;
  // The box has already changed when it says it was clicked.
  Peer().OnCommand = [](void* Control, WORD Code) {
    if (Code == BN_CLICKED) {
      auto* box = static_cast<TCheckBox*>(Control);
      cube::DispatchEvent([box] { box->OnClick(box); });
    }
  };
}

bool TCheckBox::Checked() const {
  return SendMessageW(Peer().Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool Value) {
  if (Value == Checked())
    return;
  SendMessageW(Peer().Handle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  OnClick(this);
}

void TCheckBox::Click() {
  SendMessageW(Peer().Handle(), BM_SETCHECK, Checked() ? BST_UNCHECKED : BST_CHECKED, 0);
  cube::DispatchEvent([this] { OnClick(this); });
}

std::string TCheckBox::Caption() const {
  wchar_t text[256] = {};
  GetWindowTextW(Peer().Handle(), text, 256);
  return cube::Utf8Text(text);
}

#include "window/Button.h"

#include "os/win32/WideText.h"
#include "window/EventDispatch.h"
#include "window/Form.h"
#include "window/win32/FormPeer.h"

TButton::TButton(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner,
               std::make_unique<cube::TControlPeer>(*AOwner, L"BUTTON", BS_PUSHBUTTON, Caption)) {
  Peer().Control = this;
  Peer().OnCommand = [](void* Control, WORD Code) {
    if (Code == BN_CLICKED) {
      auto* button = static_cast<TButton*>(Control);
      cube::DispatchEvent([button] { button->OnClick(button); });
    }
  };
}

void TButton::Click() {
  cube::DispatchEvent([this] { OnClick(this); });
}

std::string TButton::Caption() const {
  wchar_t text[256] = {};
  GetWindowTextW(Peer().Handle(), text, 256);
  return cube::Utf8Text(text);
}

#include "window/CheckBox.h"

#include "window/win32/NativeControls.h"

namespace cube {

TWin32CheckBox::TWin32CheckBox(TCheckBox& Owner, TWin32Form& Form)
    : TWin32Control(Form, L"BUTTON", BS_AUTOCHECKBOX, Owner.Caption()) {
  FitsCaption = true;
  // The box has turned by the time it says it was clicked.
  OnCommand = [&Owner](WORD Code) {
    if (Code == BN_CLICKED)
      Owner.Click();
  };
}

void TWin32CheckBox::ShowChecked(bool Checked) {
  SendMessageW(Handle(), BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace cube

/*
 * Wraps a system push button for a TButton, passing only its click notification on to the owner's
 * Click.
 */
#include "window/Button.h"

#include "window/win32/NativeControls.h"

namespace cube {

TWin32Button::TWin32Button(TButton& Owner, TWin32Form& Form)
    : TWin32Control(Form, L"BUTTON", BS_PUSHBUTTON, Owner.Caption()) {
  OnCommand = [&Owner](WORD Code) {
    if (Code == BN_CLICKED)
      Owner.Click();
  };
}

}  // namespace cube

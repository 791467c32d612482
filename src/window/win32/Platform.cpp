/*
 * Makes the Windows forms and controls for the window layer, and hands out the program's one
 * platform object. Each control is built on a native form that is cast back to a TWin32Form, so
 * that its child window goes on that form's window.
 */
#include "window/win32/NativeControls.h"
#include "window/win32/NativeForm.h"
#include "window/win32/SystemPlatform.h"

namespace cube {

namespace {

// Only a form that MakeForm made may be passed in, because the static_cast does not check the
// type.
TWin32Form& FormOf(TNativeForm& Form) {
  return static_cast<TWin32Form&>(Form);
}

}  // namespace

std::unique_ptr<TNativeForm> TWin32Platform::MakeForm(TForm& Form) {
  return std::make_unique<TWin32Form>(Form);
}

std::unique_ptr<TNativeTrackBar> TWin32Platform::MakeTrackBar(TTrackBar& TrackBar,
                                                              TNativeForm& On) {
  return std::make_unique<TWin32TrackBar>(TrackBar, FormOf(On));
}

std::unique_ptr<TNativeCheckBox> TWin32Platform::MakeCheckBox(TCheckBox& Box, TNativeForm& On) {
  return std::make_unique<TWin32CheckBox>(Box, FormOf(On));
}

std::unique_ptr<TNativeButton> TWin32Platform::MakeButton(TButton& Button, TNativeForm& On) {
  return std::make_unique<TWin32Button>(Button, FormOf(On));
}

std::unique_ptr<TNativeLabel> TWin32Platform::MakeLabel(TLabel& Label, TNativeForm& On) {
  return std::make_unique<TWin32Label>(Label, FormOf(On));
}

TPlatform& Platform() {
  // A function-local static is built on the first call, is the same object for every later call,
  // and is destroyed at program exit.
  static TWin32Platform platform;
  return platform;
}

}  // namespace cube

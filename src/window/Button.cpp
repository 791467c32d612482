/*
 * Makes a push button on the owner form's native window and runs its clicks through event
 * dispatch.
 */
#include "window/Button.h"

#include "window/EventDispatch.h"
#include "window/Platform.h"

TButton::TButton(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner),
      FCaption(Caption),
      FNative(cube::Platform().MakeButton(*this, AOwner->Native())) {
  // FNative exists only now, so the base control gets its native control after construction.
  Adopt(*FNative);
}

TButton::~TButton() = default;

void TButton::Click() {
  // An error in OnClick goes to the error sink rather than back into the platform.
  cube::DispatchEvent([this] { OnClick(this); });
}

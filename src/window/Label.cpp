/*
 * Makes a label on the form's native window and, with AutoSize, sizes it to its caption.
 */
#include "window/Label.h"

#include <tuple>

#include "window/Platform.h"

TLabel::TLabel(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner),
      FCaption(Caption),
      FNative(cube::Platform().MakeLabel(*this, AOwner->Native())) {
  Adopt(*FNative);
}

TLabel::~TLabel() = default;

void TLabel::SetBounds(int Left, int Top, int Width, int Height) {
  if (AutoSize)
    std::tie(Width, Height) = FNative->CaptionExtent();
  TControl::SetBounds(Left, Top, Width, Height);
}

// The system's child windows behind the window layer's controls: a trackbar of the common
// controls, buttons of the BUTTON class (a check box, a push button) and a static text.
#pragma once

#include "window/Platform.h"
#include "window/win32/NativeForm.h"

class TButton;
class TCheckBox;
class TLabel;
class TTrackBar;

namespace cube {

class TWin32TrackBar final : public TNativeTrackBar, public TWin32Control {
 public:
  TWin32TrackBar(TTrackBar& Owner, TWin32Form& Form);
  void Place(int Left, int Top, int Width, int Height) override {
    SetBounds(Left, Top, Width, Height);
  }
  void ShowPosition(int Min, int Max, int Position) override;
};

class TWin32CheckBox final : public TNativeCheckBox, public TWin32Control {
 public:
  TWin32CheckBox(TCheckBox& Owner, TWin32Form& Form);
  void Place(int Left, int Top, int Width, int Height) override {
    SetBounds(Left, Top, Width, Height);
  }
  void ShowChecked(bool Checked) override;
};

class TWin32Button final : public TNativeButton, public TWin32Control {
 public:
  TWin32Button(TButton& Owner, TWin32Form& Form);
  void Place(int Left, int Top, int Width, int Height) override {
    SetBounds(Left, Top, Width, Height);
  }
};

class TWin32Label final : public TNativeLabel, public TWin32Control {
 public:
  TWin32Label(TLabel& Owner, TWin32Form& Form);
  void Place(int Left, int Top, int Width, int Height) override {
    SetBounds(Left, Top, Width, Height);
  }
  std::pair<int, int> CaptionExtent() const override;
};

}  // namespace cube

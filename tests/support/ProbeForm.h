// A form with a slider, a check box and a button whose handlers log what they see, in order: for
// the tests of the window layer's rules and of each platform's mapping of its controls.
#pragma once

#include <stdexcept>
#include <string>

#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/TrackBar.h"

class TProbeForm;
// The form being made, as the application's CreateForm sets its reference before construction.
inline TProbeForm* gProbe = nullptr;

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {
    referenceDuringConstruction = gProbe == this;
    SetClientSize(200, 120);
    track = new TTrackBar(this);
    track->SetBounds(0, 0, 200, 33);
    box = new TCheckBox(this, "Box");
    box->SetBounds(0, 40, 100, 17);
    button = new TButton(this, "Button");
    button->SetBounds(0, 60, 100, 17);
    OnCreate = TNotifyEvent(this, &TProbeForm::Created);
  }
  void Created(TObject*) { componentsAtCreate = track != nullptr && box != nullptr; }
  void Changed(TObject*) { log += "change " + std::to_string(track->Position()) + ";"; }
  void Clicked(TObject*) { log += box->Checked() ? "checked;" : "unchecked;"; }
  void Pressed(TObject*) { log += "pressed;"; }
  void Tick(TObject*) { ++ticks; }
  void Fail(TObject*) { throw std::runtime_error("handler failed"); }

  bool referenceDuringConstruction = false;
  bool componentsAtCreate = false;
  TTrackBar* track = nullptr;
  TCheckBox* box = nullptr;
  TButton* button = nullptr;
  std::string log;
  int ticks = 0;
};

/*
 * Builds the Qt side of forms and controls: a form becomes a TQtForm, and each track bar, check
 * box, button and label is made as a child of the widget of the form it is placed on. WidgetOf
 * finds the widget behind a control, and Platform hands out the one TQtPlatform the program uses.
 */
#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Label.h"
#include "window/TrackBar.h"
#include "window/qt/NativeControls.h"
#include "window/qt/NativeForm.h"
#include "window/qt/ToolkitPlatform.h"

namespace cube {

namespace {

// Form must be one this platform made, since the cast is not checked.
QWidget* FormWidget(TNativeForm& Form) {
  return static_cast<TQtForm&>(Form).Widget();
}

}  // namespace

std::unique_ptr<TNativeForm> TQtPlatform::MakeForm(TForm& Form) {
  return std::make_unique<TQtForm>(Form);
}

std::unique_ptr<TNativeTrackBar> TQtPlatform::MakeTrackBar(TTrackBar& TrackBar, TNativeForm& On) {
  return std::make_unique<TQtTrackBar>(TrackBar, FormWidget(On));
}

std::unique_ptr<TNativeCheckBox> TQtPlatform::MakeCheckBox(TCheckBox& Box, TNativeForm& On) {
  return std::make_unique<TQtCheckBox>(Box, FormWidget(On));
}

std::unique_ptr<TNativeButton> TQtPlatform::MakeButton(TButton& Button, TNativeForm& On) {
  return std::make_unique<TQtButton>(Button, FormWidget(On));
}

std::unique_ptr<TNativeLabel> TQtPlatform::MakeLabel(TLabel& Label, TNativeForm& On) {
  return std::make_unique<TQtLabel>(Label, FormWidget(On));
}

QWidget* WidgetOf(const TNativeControl& Control) {
  // A native control that is not a TQtControlWidget makes this cast throw std::bad_cast.
  return dynamic_cast<const TQtControlWidget&>(Control).Widget();
}

QWidget* WidgetOf(const TControl& Control) {
  return WidgetOf(Control.Native());
}

TPlatform& Platform() {
  // Made on the first call and kept until the program exits.
  static TQtPlatform platform;
  return platform;
}

}  // namespace cube

// The toolkit's widgets behind the window's forms and controls, for the platform layer itself
// and for tests that drive them as a user would.
#pragma once

#include <QWidget>

class TControl;
class TForm;
class TTrackBar;

namespace cube {

class TNativeControl;
class TTrackBarSlider;

QWidget* WidgetOf(const TNativeControl& Control);
QWidget* WidgetOf(const TControl& Control);
// The form's client area, the top-level widget.
QWidget* WidgetOf(const TForm& Form);
TTrackBarSlider* SliderOf(const TTrackBar& TrackBar);

}  // namespace cube

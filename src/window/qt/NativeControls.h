// The toolkit's widgets behind the window layer's controls, each released with its control.
#pragma once

#include <QWidget>

#include "window/Platform.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace cube {

class TTrackBarSlider;

// A control's widget on its form's client area.
class TQtControlWidget {
 public:
  // Takes ownership of Widget, which is expected to be a child of the form's client area.
  explicit TQtControlWidget(QWidget* Widget) : FWidget(Widget) {}
  // The widget goes with its control, so nothing else may delete it.
  virtual ~TQtControlWidget() { delete FWidget; }
  TQtControlWidget(const TQtControlWidget&) = delete;
  TQtControlWidget& operator=(const TQtControlWidget&) = delete;

  QWidget* Widget() const { return FWidget; }

 protected:
  // Coordinates are relative to the parent widget, that is, the form's client area.
  void PlaceWidget(int Left, int Top, int Width, int Height) {
    FWidget->setGeometry(Left, Top, Width, Height);
  }

 private:
  QWidget* FWidget;
};

// Each concrete control below has a Place that passes its bounds straight to PlaceWidget, so the
// toolkit widget alone holds the geometry.
class TQtTrackBar final : public TNativeTrackBar, public TQtControlWidget {
 public:
  TQtTrackBar(TTrackBar& Owner, QWidget* Form);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceWidget(Left, Top, Width, Height);
  }
  void ShowPosition(int Min, int Max, int Position) override;
  TTrackBarSlider* Slider() const;
};

class TQtCheckBox final : public TNativeCheckBox, public TQtControlWidget {
 public:
  // Form becomes the check box's parent, so the box shows on that form.
  TQtCheckBox(TCheckBox& Owner, QWidget* Form);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceWidget(Left, Top, Width, Height);
  }
  void ShowChecked(bool Checked) override;
};

class TQtButton final : public TNativeButton, public TQtControlWidget {
 public:
  TQtButton(TButton& Owner, QWidget* Form);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceWidget(Left, Top, Width, Height);
  }
};

class TQtLabel final : public TNativeLabel, public TQtControlWidget {
 public:
  TQtLabel(TLabel& Owner, QWidget* Form);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceWidget(Left, Top, Width, Height);
  }
  // Width and height of the caption in whole pixels, each rounded up.
  std::pair<int, int> CaptionExtent() const override;
};

}  // namespace cube

// TLabel: a line of text on the form.
#pragma once

#include <string>

#include "window/Control.h"

class TLabel : public TControl {
 public:
  TLabel(TForm* AOwner, const std::string& Caption);
  std::string Caption() const;

  // With AutoSize the label takes its place from Left and Top and its size from its caption in
  // its font, as much as the letters reach, so that no letter is cut.
  void SetBounds(int Left, int Top, int Width, int Height) override;

  bool AutoSize = true;
};

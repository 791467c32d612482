// TLabel: a line of text on the form.
#pragma once

#include <memory>
#include <string>

#include "window/Control.h"

namespace cube {
class TNativeLabel;
}  // namespace cube

class TLabel : public TControl {
 public:
  TLabel(TForm* AOwner, const std::string& Caption);
  ~TLabel() override;
  const std::string& Caption() const { return FCaption; }

  // With AutoSize the label takes its place from Left and Top and its size from its caption in
  // its font, as much as the letters reach, so that no letter is cut.
  void SetBounds(int Left, int Top, int Width, int Height) override;

  bool AutoSize = true;

 private:
  std::string FCaption;
  std::unique_ptr<cube::TNativeLabel> FNative;
};

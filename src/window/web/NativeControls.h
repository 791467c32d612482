// The page's side of forms and controls: each one is an element of the page, known to it by a
// number. What the window layer has them show goes to the page as a message; what the user does
// with them comes back as a page event for that number (PageChannel.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "window/Platform.h"

class TButton;
class TCheckBox;
class TForm;
class TLabel;
class TTrackBar;

namespace cube::web {

// A control element: made on its form when it is, gone from the page when it is released.
class TWebControl {
 public:
  TWebControl(const char* Kind, int32_t Form, const std::string& Caption);
  virtual ~TWebControl();
  TWebControl(const TWebControl&) = delete;
  TWebControl& operator=(const TWebControl&) = delete;
  void PlaceElement(int Left, int Top, int Width, int Height);
  int32_t Id() const { return FId; }
  int32_t Form() const { return FForm; }
  // What the user did to it.
  virtual void Scrolled(int /*Position*/) {}
  virtual void Clicked() {}

 private:
  int32_t FId;
  int32_t FForm;
};

// The window's own device context: every block goes to the page's canvas, where it lands.
class TWebWindowContext final : public TDeviceContext {
 public:
  explicit TWebWindowContext(int32_t Form) : FForm(Form) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  int32_t FForm;
};

// A form: a window drawn in the page, its caption in its title bar.
class TWebForm final : public TNativeForm {
 public:
  explicit TWebForm(::TForm& Form);
  ~TWebForm() override;

  TDeviceContext& WindowContext() override { return FContext; }
  void ShowStyle(TFormBorderStyle Border, TFormStyle Style) override;
  void ShowCaption(const std::string& Caption) override;
  void ShowClientSize(int Width, int Height) override;
  void ShowColor(uint32_t Rgb) override;
  void ShowFont(const std::string& Name, int Height) override;
  void ShowTabOrder(const std::vector<TNativeControl*>& Chain) override;
  void Show(bool Centre) override;
  void Close() override;
  bool Visible() const override { return FVisible; }

  int32_t Id() const { return FId; }
  const std::string& FontName() const { return FFontName; }
  int FontHeight() const { return FFontHeight; }
  // The wait cursor over it while Busy.
  void ShowBusy(bool Busy);

 private:
  ::TForm& FForm;
  int32_t FId;
  TWebWindowContext FContext;
  std::string FFontName;
  int FFontHeight = 0;
  bool FVisible = false;
  bool FShown = false;
};

class TWebTrackBar final : public TNativeTrackBar, public TWebControl {
 public:
  TWebTrackBar(::TTrackBar& Owner, const TWebForm& On);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceElement(Left, Top, Width, Height);
  }
  void ShowPosition(int Min, int Max, int Position) override;
  void Scrolled(int Position) override;

 private:
  ::TTrackBar& FOwner;
};

class TWebCheckBox final : public TNativeCheckBox, public TWebControl {
 public:
  TWebCheckBox(::TCheckBox& Owner, const TWebForm& On);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceElement(Left, Top, Width, Height);
  }
  void ShowChecked(bool Checked) override;
  void Clicked() override;

 private:
  ::TCheckBox& FOwner;
};

class TWebButton final : public TNativeButton, public TWebControl {
 public:
  TWebButton(::TButton& Owner, const TWebForm& On);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceElement(Left, Top, Width, Height);
  }
  void Clicked() override;

 private:
  ::TButton& FOwner;
};

class TWebLabel final : public TNativeLabel, public TWebControl {
 public:
  TWebLabel(const ::TLabel& Owner, const TWebForm& On);
  void Place(int Left, int Top, int Width, int Height) override {
    PlaceElement(Left, Top, Width, Height);
  }
  std::pair<int, int> CaptionExtent() const override;

 private:
  const ::TLabel& FOwner;
  const TWebForm& FOn;
};

// The forms and controls alive now, by number, for the page's events to find.
TWebForm* FindForm(int32_t Id);
TWebControl* FindControl(int32_t Id);

}  // namespace cube::web

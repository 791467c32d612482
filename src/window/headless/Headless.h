// The window layer with no window system at all: forms and controls that only hold what they
// show, a clock the caller advances, dialogs the caller answers, and a window device context that
// is an image in memory which every presented frame is copied into, as a window's would be. Tools
// that render the window's frames run on it, and so do the tests of the window's rules; both
// drive it through the calls below, as a user would drive a real window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/Platform.h"

class TButton;
class TCheckBox;
class TForm;
class TTrackBar;

namespace cube {

// What a window shows in its client area: an image of pixel words (0x00RRGGBB) that every block
// handed to the window's device context is copied into, where it lands. Nothing clips a window
// that is on no screen: the image grows to hold each block whole, so that the frame presented
// last can be read back complete, the columns a screen would cut off included.
class TWindowImage final : public TDeviceContext {
 public:
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;
  // Starts again at Width x Height, every pixel Fill.
  void Reset(int32_t Width, int32_t Height, uint32_t Fill);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels[size_t(Y) * size_t(FWidth) + X]; }
  const uint32_t* Row(int32_t Y) const { return FPixels.data() + size_t(Y) * size_t(FWidth); }
  // Where the last block landed; all zero before the first.
  struct TBlock {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
  };
  const TBlock& LastBlock() const { return FLast; }

 private:
  // Makes the image at least Width x Height, keeping what it holds.
  void Reach(int32_t Width, int32_t Height);

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  uint32_t FFill = 0;
  std::vector<uint32_t> FPixels;
  TBlock FLast;
};

// A form's window: what it shows, and what a user can do to it.
class THeadlessForm final : public TNativeForm {
 public:
  explicit THeadlessForm(::TForm& Form);

  TDeviceContext& WindowContext() override { return FImage; }
  void ShowStyle(TFormBorderStyle Border, TFormStyle Style) override;
  void ShowCaption(const std::string& Caption) override { FCaption = Caption; }
  void ShowClientSize(int Width, int Height) override;
  void ShowColor(uint32_t Rgb) override;
  void ShowFont(const std::string&, int Height) override { FFontHeight = Height; }
  void ShowTabOrder(const std::vector<TNativeControl*>& Chain) override { FTabOrder = Chain; }
  void Show(bool Centre) override;
  void Close() override;
  bool Visible() const override { return FVisible; }

  // What the window shows.
  const TWindowImage& Image() const { return FImage; }
  const std::string& Caption() const { return FCaption; }
  TFormStyle Style() const { return FStyle; }
  int FontHeight() const { return FFontHeight; }
  const std::vector<TNativeControl*>& TabOrder() const { return FTabOrder; }
  // Its outer corner on the screen, and whether the wait cursor is over it.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  bool Busy() const { return FBusy > 0; }

  // The window system asks for its client area again: the form paints into the image.
  void Paint();
  // The user drags the window's outer corner to (Left, Top): the form may snap it.
  void MoveTo(int Left, int Top);

 private:
  friend class THeadlessBusyCursor;
  void Place(int Left, int Top);

  ::TForm& FForm;
  TWindowImage FImage;
  std::string FCaption;
  int FClientWidth = 0, FClientHeight = 0;
  uint32_t FColor = 0;
  int FFontHeight = 0;
  TFormStyle FStyle = fsNormal;
  std::vector<TNativeControl*> FTabOrder;
  bool FVisible = false;
  bool FShown = false;
  int FLeft = 0, FTop = 0;
  int FBusy = 0;
};

// A slider: the range and position it shows, and the scroll steps a user makes.
class THeadlessTrackBar final : public TNativeTrackBar {
 public:
  explicit THeadlessTrackBar(::TTrackBar& Owner) : FOwner(Owner) {}
  void Place(int, int, int, int) override {}
  void ShowPosition(int Min, int Max, int Position) override;

  int ShownMin() const { return FMin; }
  int ShownMax() const { return FMax; }
  int ShownPosition() const { return FPosition; }

  // One scroll step of user input that leaves the thumb at Position (clamped to the range, as
  // a slider does), reported as the step it is.
  void Scroll(int Position);
  // An arrow key (Delta of 1 or -1 lines) or page key (of pages): one step of that many.
  void Step(int Lines);
  // The key or mouse button let go: reported once more.
  void EndGesture();

 private:
  ::TTrackBar& FOwner;
  int FMin = 0, FMax = 0, FPosition = 0;
};

// A check box: the state it shows, and a user's click.
class THeadlessCheckBox final : public TNativeCheckBox {
 public:
  explicit THeadlessCheckBox(::TCheckBox& Owner) : FOwner(Owner) {}
  void Place(int, int, int, int) override {}
  void ShowChecked(bool Checked) override { FChecked = Checked; }

  bool ShownChecked() const { return FChecked; }
  // The box turns, then says it was clicked.
  void Click();

 private:
  ::TCheckBox& FOwner;
  bool FChecked = false;
};

// The push button, and a user's click.
class THeadlessButton final : public TNativeButton {
 public:
  explicit THeadlessButton(::TButton& Owner) : FOwner(Owner) {}
  void Place(int, int, int, int) override {}
  void Click();

 private:
  ::TButton& FOwner;
};

namespace headless {

// The native side of the controls and forms the window layer made on this platform.
THeadlessForm& NativeOf(const ::TForm& Form);
THeadlessTrackBar& NativeOf(const ::TTrackBar& TrackBar);
THeadlessCheckBox& NativeOf(const ::TCheckBox& Box);
THeadlessButton& NativeOf(const ::TButton& Button);

// The clock the timers tick by: time passes only when the caller says so. Every enabled timer
// whose interval has run out ticks once, however many intervals have passed.
void AdvanceTime(int Milliseconds);
// Milliseconds passed since the program started.
int64_t Now();

// Answers every open dialog from now on; without one, a dialog is cancelled (there is no one to
// choose a file).
void AnswerOpenDialogs(std::function<TOpenDialogAnswer(const TOpenDialogRequest&)> Answer);

// An error box that was shown: it is also written to the standard error stream.
struct TErrorBox {
  std::string Title;
  std::string Message;
  TNativeForm* Owner;
};

const std::vector<TErrorBox>& ErrorBoxes();
void ForgetErrorBoxes();

// The work area a screen would have; none at first, so forms open where they were designed.
void SetWorkArea(std::optional<TRect> Area);
// The user's decimal separator; the system's at first.
void SetDecimalSeparator(std::string Separator);

}  // namespace headless

}  // namespace cube

/*
 * Implements the platform with no window system: native forms and controls store what they are
 * told to show, timers run on a millisecond counter, dialogs are answered by a function the caller
 * sets, and error boxes are recorded and echoed on stderr. One static THeadlessPlatform holds the
 * clock, the set of live timers and the caller's settings. Timers enter that set when made and
 * leave it when destroyed. AdvanceTime moves the counter and ticks each due timer. Run does the
 * same against the steady clock until Quit or until no timer runs.
 */
#include "window/headless/Headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

#include "os/UserLocale.h"
#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Label.h"
#include "window/Timer.h"
#include "window/TrackBar.h"

namespace cube {

// Counted, since a load inside a load would show it twice.
class THeadlessBusyCursor final : public TNativeBusyCursor {
 public:
  // Busy() is true while any cursor made over this form is alive.
  explicit THeadlessBusyCursor(THeadlessForm& Form) : FForm(Form) { ++FForm.FBusy; }
  ~THeadlessBusyCursor() override { --FForm.FBusy; }

 private:
  THeadlessForm& FForm;
};

namespace {

class THeadlessLabel final : public TNativeLabel {
 public:
  explicit THeadlessLabel(const ::TLabel& Owner, const THeadlessForm& Form)
      : FOwner(Owner), FForm(Form) {}
  void Place(int, int, int, int) override {}
  // No fonts here: a letter is taken to be half the font's height wide.
  std::pair<int, int> CaptionExtent() const override {
    const int height = FForm.FontHeight();
    // Odd heights round up. Example: caption "Hello" at font height 13 gives (13 + 1) / 2 = 7 per
    // letter, so 35 x 13.
    return {int(FOwner.Caption().size()) * ((height + 1) / 2), height};
  }

 private:
  const ::TLabel& FOwner;
  const THeadlessForm& FForm;
};

class THeadlessTimer final : public TNativeTimer {
 public:
  explicit THeadlessTimer(::TTimer& Owner);
  ~THeadlessTimer() override;
  bool Start(int IntervalMs) override;
  void Stop() override { FRunning = false; }

  bool Running() const { return FRunning; }
  int64_t Due() const { return FDue; }
  // The interval has run out: the next one starts now, and the owner ticks.
  void Tick(int64_t Now);

 private:
  ::TTimer& FOwner;
  bool FRunning = false;
  int FInterval = 0;
  int64_t FDue = 0;
};

class THeadlessPlatform final : public TPlatform {
 public:
  bool Start(const TPlatformStart& Start) override {
    FProgramName = Start.ProgramName;
    return true;
  }
  void Run() override;
  // Like a window system's: it ends a loop that runs, and none before it runs.
  void Quit() override { FQuit = FRunning; }
  void Stop() override {}

  std::unique_ptr<TNativeForm> MakeForm(::TForm& Form) override {
    return std::make_unique<THeadlessForm>(Form);
  }
  std::unique_ptr<TNativeTrackBar> MakeTrackBar(::TTrackBar& TrackBar, TNativeForm&) override {
    return std::make_unique<THeadlessTrackBar>(TrackBar);
  }
  std::unique_ptr<TNativeCheckBox> MakeCheckBox(::TCheckBox& Box, TNativeForm&) override {
    return std::make_unique<THeadlessCheckBox>(Box);
  }
  std::unique_ptr<TNativeButton> MakeButton(::TButton& Button, TNativeForm&) override {
    return std::make_unique<THeadlessButton>(Button);
  }
  std::unique_ptr<TNativeLabel> MakeLabel(::TLabel& Label, TNativeForm& On) override {
    // The cast holds because every native form here comes from MakeForm.
    return std::make_unique<THeadlessLabel>(Label, static_cast<THeadlessForm&>(On));
  }
  std::unique_ptr<TNativeTimer> MakeTimer(::TTimer& Timer) override {
    return std::make_unique<THeadlessTimer>(Timer);
  }
  std::unique_ptr<TNativeBusyCursor> ShowBusyCursor(TNativeForm& Over) override {
    return std::make_unique<THeadlessBusyCursor>(static_cast<THeadlessForm&>(Over));
  }

  TOpenDialogAnswer ShowOpenDialog(const TOpenDialogRequest& Request) override {
    if (!FAnswer)
      return {};
    return FAnswer(Request);
  }
  void ShowErrorBox(const std::string& Title, const std::string& Message,
                    TNativeForm* Owner) override {
    FErrorBoxes.push_back({Title, Message, Owner});
    // Names the program when Start gave a name, else uses the box's title.
    std::fprintf(stderr, "%s: %s\n", FProgramName.empty() ? Title.c_str() : FProgramName.c_str(),
                 Message.c_str());
  }

  bool ReadWorkArea(TRect& Area) override {
    if (!FWorkArea)
      return false;
    Area = *FWorkArea;
    return true;
  }
  std::string DecimalSeparator() override {
    // The system is asked once, on the first call, unless SetDecimalSeparator stored one before.
    if (!FDecimalSeparator)
      FDecimalSeparator = SystemDecimalSeparator();
    return *FDecimalSeparator;
  }

  void AdvanceTime(int Milliseconds);

  std::string FProgramName;
  bool FRunning = false;
  bool FQuit = false;
  int64_t FNow = 0;
  std::set<THeadlessTimer*> FTimers;
  std::function<TOpenDialogAnswer(const TOpenDialogRequest&)> FAnswer;
  std::vector<headless::TErrorBox> FErrorBoxes;
  std::optional<TRect> FWorkArea;
  std::optional<std::string> FDecimalSeparator;
};

// Built on first use; Platform() and every headless helper reach this one object.
THeadlessPlatform& ThePlatform() {
  static THeadlessPlatform platform;
  return platform;
}

THeadlessTimer::THeadlessTimer(::TTimer& Owner) : FOwner(Owner) {
  ThePlatform().FTimers.insert(this);
}

THeadlessTimer::~THeadlessTimer() {
  ThePlatform().FTimers.erase(this);
}

bool THeadlessTimer::Start(int IntervalMs) {
  // At least 1 ms, so each tick moves Due past the current time and Run cannot spin on a timer
  // that is due again at once. Starting always counts the interval afresh from now.
  FInterval = std::max(IntervalMs, 1);
  FDue = ThePlatform().FNow + FInterval;
  FRunning = true;
  return true;
}

void THeadlessTimer::Tick(int64_t Now) {
  // The next interval counts from Now, not from the old Due. Example: interval 100, due at 100,
  // AdvanceTime(350) gives one tick at 350, and the next falls due at 450.
  FDue = Now + FInterval;
  FOwner.Tick();
}

void THeadlessPlatform::AdvanceTime(int Milliseconds) {
  // Negative advances are ignored, so the clock never goes back.
  FNow += std::max(Milliseconds, 0);
  // A tick may make, start, stop or release timers: each one due now is looked up again before
  // it ticks.
  std::vector<THeadlessTimer*> due;
  for (THeadlessTimer* timer : FTimers)
    if (timer->Running() && timer->Due() <= FNow)
      due.push_back(timer);
  // Timers made during these ticks are not in the list and wait for the next advance.
  for (THeadlessTimer* timer : due)
    if (FTimers.count(timer) != 0 && timer->Running() && timer->Due() <= FNow)
      timer->Tick(FNow);
}

// The clock follows the wall clock here: ticks come on time until the main form closes, or until
// no timer runs, after which nothing can happen any more.
void THeadlessPlatform::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  FRunning = true;
  while (!FQuit) {
    // The earliest Due among running timers.
    std::optional<int64_t> next;
    for (const THeadlessTimer* timer : FTimers)
      if (timer->Running())
        next = std::min(next.value_or(timer->Due()), timer->Due());
    // With no running timer the loop ends even without Quit.
    if (!next)
      break;
    // last stands for FNow on the wall clock, so this wakes when the earliest timer falls due; a
    // time already passed means no sleep.
    std::this_thread::sleep_until(last + std::chrono::milliseconds(*next - FNow));
    const Clock::time_point now = Clock::now();
    // Advances by the real time elapsed, which may exceed the wait, so a late wake still gives
    // each due timer one tick.
    AdvanceTime(int(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
    last = now;
  }
  FRunning = false;
  // Cleared so that the next Run starts afresh.
  FQuit = false;
}

}  // namespace

void TWindowImage::Reset(int32_t Width, int32_t Height, uint32_t Fill) {
  // Negative sizes become 0. FFill is kept as the colour Reach fills new pixels with.
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  FFill = Fill;
  FPixels.assign(size_t(FWidth) * size_t(FHeight), Fill);
}

void TWindowImage::Reach(int32_t Width, int32_t Height) {
  if (Width <= FWidth && Height <= FHeight)
    return;
  // Each side grows only as far as asked, and old rows are copied into the wider stride. Example:
  // 4 x 2 grown to 6 x 3 keeps every pixel at its x and y, and the rest is FFill.
  const int32_t width = std::max(Width, FWidth), height = std::max(Height, FHeight);
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), FFill);
  for (int32_t y = 0; y < FHeight; ++y)
    std::copy_n(Row(y), FWidth, pixels.data() + size_t(y) * size_t(width));
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
}

void TWindowImage::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                             const uint32_t* Pixels, int32_t RowBytes) {
  // What lies left of or above the window's origin is outside it.
  int32_t skipX = std::max(0, -X), skipY = std::max(0, -Y);
  // A block wholly left of or above the origin changes nothing, LastBlock included.
  if (Width - skipX <= 0 || Height - skipY <= 0)
    return;
  const int32_t x = X + skipX, y = Y + skipY, width = Width - skipX, height = Height - skipY;
  Reach(x + width, y + height);
  // RowBytes is the source's row stride in bytes, and a pixel is 4 bytes. Example: X of -2 and
  // Width 5 skip 8 bytes of each source row and write 3 columns from x 0.
  const auto* from = reinterpret_cast<const uint8_t*>(Pixels) + size_t(skipY) * size_t(RowBytes) +
                     size_t(skipX) * 4;
  for (int32_t row = 0; row < height; ++row, from += RowBytes)
    std::memcpy(FPixels.data() + size_t(y + row) * size_t(FWidth) + x, from, size_t(width) * 4);
  // Records the block as placed, after the cut at the origin.
  FLast = {x, y, width, height};
}

THeadlessForm::THeadlessForm(::TForm& Form) : FForm(Form) {}

void THeadlessForm::ShowStyle(TFormBorderStyle, TFormStyle Style) {
  // The border style is not kept.
  FStyle = Style;
}

void THeadlessForm::ShowClientSize(int Width, int Height) {
  FClientWidth = Width;
  FClientHeight = Height;
  // A new size or colour starts the image again, every pixel the form's colour.
  FImage.Reset(Width, Height, FColor);
}

void THeadlessForm::ShowColor(uint32_t Rgb) {
  FColor = Rgb;
  FImage.Reset(FClientWidth, FClientHeight, FColor);
}

void THeadlessForm::Show(bool Centre) {
  const bool first = !FShown;
  FShown = true;
  FVisible = true;
  TRect area;
  // Centres only on the first Show, and only when a work area was set. Example: area 0, 0, 1920,
  // 1040 and client 400 x 300 gives MoveTo(760, 370).
  if (first && Centre && ThePlatform().ReadWorkArea(area))
    MoveTo(area.Left + (area.Right - area.Left - FClientWidth) / 2,
           area.Top + (area.Bottom - area.Top - FClientHeight) / 2);
  Paint();
}

void THeadlessForm::Close() {
  // The window stays visible when the form refuses to close.
  if (FForm.CloseRequested())
    FVisible = false;
}

void THeadlessForm::Paint() {
  // The form's colour under everything, then what the form paints over it.
  FImage.Reset(FClientWidth, FClientHeight, FColor);
  FForm.PaintWith(&FImage);
}

void THeadlessForm::MoveTo(int Left, int Top) {
  // A window of no frame: its outer size is its client area's.
  WINDOWPOS place{Left, Top, FClientWidth, FClientHeight, 0};
  FForm.RequestPlace(place);
  // Reads the place back after RequestPlace, so a snapped corner is what is stored.
  FLeft = place.x;
  FTop = place.y;
}

void THeadlessTrackBar::ShowPosition(int Min, int Max, int Position) {
  FMin = Min;
  FMax = Max;
  FPosition = Position;
}

void THeadlessTrackBar::Scroll(int Position) {
  // Example: range 0 .. 10 at 9, Step(2) reports 10.
  FPosition = std::clamp(Position, FMin, FMax);
  FOwner.UserScrolled(FPosition);
}

void THeadlessTrackBar::Step(int Lines) {
  Scroll(FPosition + Lines);
}

void THeadlessTrackBar::EndGesture() {
  // Reports the position unchanged; the owner notifies again.
  FOwner.UserScrolled(FPosition);
}

void THeadlessCheckBox::Click() {
  // Turns first, so the owner's Click finds the box already showing its new state.
  FChecked = !FChecked;
  FOwner.Click();
}

void THeadlessButton::Click() {
  FOwner.Click();
}

TPlatform& Platform() {
  return ThePlatform();
}

namespace headless {

THeadlessForm& NativeOf(const ::TForm& Form) {
  // Each cast holds only for objects the window layer made on this platform.
  return static_cast<THeadlessForm&>(Form.Native());
}

THeadlessTrackBar& NativeOf(const ::TTrackBar& TrackBar) {
  return static_cast<THeadlessTrackBar&>(TrackBar.Native());
}

THeadlessCheckBox& NativeOf(const ::TCheckBox& Box) {
  return static_cast<THeadlessCheckBox&>(Box.Native());
}

THeadlessButton& NativeOf(const ::TButton& Button) {
  return static_cast<THeadlessButton&>(Button.Native());
}

void AdvanceTime(int Milliseconds) {
  ThePlatform().AdvanceTime(Milliseconds);
}

int64_t Now() {
  return ThePlatform().FNow;
}

void AnswerOpenDialogs(std::function<TOpenDialogAnswer(const TOpenDialogRequest&)> Answer) {
  ThePlatform().FAnswer = std::move(Answer);
}

const std::vector<TErrorBox>& ErrorBoxes() {
  return ThePlatform().FErrorBoxes;
}

void ForgetErrorBoxes() {
  // Clears only the record; nothing written to stderr is taken back.
  ThePlatform().FErrorBoxes.clear();
}

void SetWorkArea(std::optional<TRect> Area) {
  // Passing nothing makes ReadWorkArea fail again, so forms are no longer centred.
  ThePlatform().FWorkArea = Area;
}

void SetDecimalSeparator(std::string Separator) {
  ThePlatform().FDecimalSeparator = std::move(Separator);
}

}  // namespace headless

}  // namespace cube

// The platform of the program in a web page. The program runs in a worker of the page's: there it
// may wait, for the next tick or the next thing the user does, as a desktop program's event loop
// waits, and a modal dialog may wait for its answer while the cube keeps turning, all without
// ever holding up the page, which only shows what it is told and reports what the user does.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "window/Form.h"
#include "window/Platform.h"
#include "window/Timer.h"
#include "window/web/NativeControls.h"
#include "window/web/PageChannel.h"
#include "window/web/PickedFile.h"

namespace cube::web {

namespace {

class TWebTimer;

class TWebPlatform final : public TPlatform {
 public:
  bool Start(const TPlatformStart&) override {
    ShareMemory();
    return true;
  }
  void Run() override;
  // Like a window system's: it ends a loop that runs, and none before it runs.
  void Quit() override { FQuit = FRunning; }
  void Stop() override { Post({.Op = "ended"}); }

  std::unique_ptr<TNativeForm> MakeForm(::TForm& Form) override {
    return std::make_unique<TWebForm>(Form);
  }
  std::unique_ptr<TNativeTrackBar> MakeTrackBar(::TTrackBar& TrackBar, TNativeForm& On) override {
    return std::make_unique<TWebTrackBar>(TrackBar, static_cast<TWebForm&>(On));
  }
  std::unique_ptr<TNativeCheckBox> MakeCheckBox(::TCheckBox& Box, TNativeForm& On) override {
    return std::make_unique<TWebCheckBox>(Box, static_cast<TWebForm&>(On));
  }
  std::unique_ptr<TNativeButton> MakeButton(::TButton& Button, TNativeForm& On) override {
    return std::make_unique<TWebButton>(Button, static_cast<TWebForm&>(On));
  }
  std::unique_ptr<TNativeLabel> MakeLabel(::TLabel& Label, TNativeForm& On) override {
    return std::make_unique<TWebLabel>(Label, static_cast<TWebForm&>(On));
  }
  std::unique_ptr<TNativeTimer> MakeTimer(::TTimer& Timer) override;
  std::unique_ptr<TNativeBusyCursor> ShowBusyCursor(TNativeForm& Over) override;

  TOpenDialogAnswer ShowOpenDialog(const TOpenDialogRequest& Request) override;
  void ShowErrorBox(const std::string& Title, const std::string& Message,
                    TNativeForm* Owner) override;

  // A page cannot place itself on the desktop: there is no work area to keep to.
  bool ReadWorkArea(TRect&) override { return false; }
  std::string DecimalSeparator() override { return PageDecimalSeparator(); }

  std::set<TWebTimer*> FTimers;

 private:
  // Ticks the timers that are due, then handles the next page event, waiting for one until the
  // next timer falls due. While a dialog is open (Modal), what the user does to the windows
  // behind it is not theirs: the page lets none of it through, and what came before is dropped.
  void Pump(bool Modal);
  void Handle(const TPageEvent& Event, bool Modal);

  bool FRunning = false;
  bool FQuit = false;
  std::optional<TPageEvent> FDialogAnswer;
  bool FErrorBoxClosed = false;
};

TWebPlatform& ThePlatform() {
  static TWebPlatform platform;
  return platform;
}

// Ticks come from the platform's loop, on the page's clock.
class TWebTimer final : public TNativeTimer {
 public:
  explicit TWebTimer(::TTimer& Owner) : FOwner(Owner) { ThePlatform().FTimers.insert(this); }
  ~TWebTimer() override { ThePlatform().FTimers.erase(this); }
  bool Start(int IntervalMs) override {
    FInterval = std::max(IntervalMs, 1);
    FDue = PageClock() + FInterval;
    FRunning = true;
    return true;
  }
  void Stop() override { FRunning = false; }

  bool Running() const { return FRunning; }
  double Due() const { return FDue; }
  // The next interval starts now, however late this tick is: ticks never pile up.
  void Tick(double Now) {
    FDue = Now + FInterval;
    FOwner.Tick();
  }

 private:
  ::TTimer& FOwner;
  bool FRunning = false;
  int FInterval = 0;
  double FDue = 0;
};

// Counted, since a load inside a load would show it twice.
class TWebBusyCursor final : public TNativeBusyCursor {
 public:
  explicit TWebBusyCursor(TWebForm& Form) : FForm(Form.Id()) {
    if (FBusy[FForm]++ == 0)
      Form.ShowBusy(true);
  }
  ~TWebBusyCursor() override {
    if (--FBusy[FForm] == 0)
      if (TWebForm* form = FindForm(FForm))
        form->ShowBusy(false);
  }

 private:
  static inline std::map<int32_t, int> FBusy;
  int32_t FForm;
};

std::unique_ptr<TNativeTimer> TWebPlatform::MakeTimer(::TTimer& Timer) {
  return std::make_unique<TWebTimer>(Timer);
}

std::unique_ptr<TNativeBusyCursor> TWebPlatform::ShowBusyCursor(TNativeForm& Over) {
  return std::make_unique<TWebBusyCursor>(static_cast<TWebForm&>(Over));
}

void TWebPlatform::Pump(bool Modal) {
  // A tick may make, start, stop or release timers: each one due is looked up again before it
  // ticks.
  const double now = PageClock();
  std::vector<TWebTimer*> due;
  for (TWebTimer* timer : FTimers)
    if (timer->Running() && timer->Due() <= now)
      due.push_back(timer);
  for (TWebTimer* timer : due)
    if (FTimers.count(timer) != 0 && timer->Running() && timer->Due() <= now)
      timer->Tick(now);
  if (FQuit)
    return;

  std::optional<double> next;
  for (const TWebTimer* timer : FTimers)
    if (timer->Running())
      next = std::min(next.value_or(timer->Due()), timer->Due());
  const double wait = next ? std::max(0.0, *next - PageClock()) : -1;
  if (const std::optional<TPageEvent> event = NextPageEvent(wait))
    Handle(*event, Modal);
}

void TWebPlatform::Handle(const TPageEvent& Event, bool Modal) {
  switch (Event.Kind) {
    case TPageEventKind::DialogAnswer:
      FDialogAnswer = Event;
      return;
    case TPageEventKind::ErrorBoxClosed:
      FErrorBoxClosed = true;
      return;
    default:
      break;
  }
  if (Modal)
    return;
  if (Event.Kind == TPageEventKind::CloseForm) {
    if (TWebForm* form = FindForm(Event.Target))
      form->Close();
    return;
  }
  TWebControl* control = FindControl(Event.Target);
  if (control == nullptr)
    return;  // released since the user touched it
  switch (Event.Kind) {
    case TPageEventKind::Scroll:
      control->Scrolled(Event.Value);
      break;
    case TPageEventKind::Check:
    case TPageEventKind::Press:
      control->Clicked();
      break;
    default:
      break;
  }
}

void TWebPlatform::Run() {
  FRunning = true;
  while (!FQuit)
    Pump(false);
  FRunning = false;
  FQuit = false;
}

TOpenDialogAnswer TWebPlatform::ShowOpenDialog(const TOpenDialogRequest& Request) {
  // The browser's file chooser starts where the browser likes: it takes only the filter, as
  // descriptions and patterns separated by '|'.
  std::string filter;
  for (const auto& [description, patterns] : Request.Filter)
    filter += (filter.empty() ? "" : "|") + description + "|" + patterns;
  const int32_t owner = Request.Owner ? static_cast<TWebForm*>(Request.Owner)->Id() : 0;
  Post({.Op = "open", .Form = owner, .Text = filter});
  FDialogAnswer.reset();
  while (!FDialogAnswer)
    Pump(true);
  const TPageEvent answer = *std::exchange(FDialogAnswer, std::nullopt);
  if (answer.Value != 1)
    return {};
  TOpenDialogAnswer result;
  result.Chosen = TakePickedFile(answer.Text, answer.Name);
  result.Folder = kPickedFolder;
  return result;
}

void TWebPlatform::ShowErrorBox(const std::string& Title, const std::string& Message,
                                TNativeForm* Owner) {
  std::fprintf(stderr, "%s: %s\n", Title.c_str(), Message.c_str());
  const int32_t owner = Owner ? static_cast<TWebForm*>(Owner)->Id() : 0;
  Post({.Op = "error", .Form = owner, .Text = Title, .Text2 = Message});
  FErrorBoxClosed = false;
  while (!FErrorBoxClosed)
    Pump(true);
  FErrorBoxClosed = false;
}

}  // namespace

}  // namespace cube::web

namespace cube {

TPlatform& Platform() {
  return web::ThePlatform();
}

}  // namespace cube

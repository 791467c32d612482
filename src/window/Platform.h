// What a platform gives the window layer: native forms and controls that show the state the
// window layer keeps and report what the user does with them, timers, the event loop, the dialogs
// and the desktop's settings.
//
// The classes of window/ keep every value and every rule (clamping, when a control notifies, the
// order of a click's events, the dialog's start folder) and call these only to make, show and
// ask. Each folder beside this header implements them for one window system (qt/, win32/,
// headless/, ...); a program links exactly one, which Platform() returns. Adding a platform is
// adding a folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gdi/Gdi.h"
#include "window/FormStyle.h"
#include "window/WindowPosition.h"

class TButton;
class TCheckBox;
class TForm;
class TLabel;
class TTimer;
class TTrackBar;

namespace cube {

// A control's native window or widget on its form's client area.
class TNativeControl {
 public:
  virtual ~TNativeControl() = default;
  // Its place and size in the form's layout pixels.
  virtual void Place(int Left, int Top, int Width, int Height) = 0;
};

// A horizontal slider with a tick at every step, whose arrow and page keys move it by its
// TTrackBar's LineSize and PageSize. It reports every scroll step of user input, and the end of
// a gesture, to TTrackBar::UserScrolled with the position it shows at that moment.
class TNativeTrackBar : public TNativeControl {
 public:
  // Shows the range and the position, reporting nothing.
  virtual void ShowPosition(int Min, int Max, int Position) = 0;
};

// A check box with its TCheckBox's caption. It reports a user's click to TCheckBox::UserClicked.
class TNativeCheckBox : public TNativeControl {
 public:
  virtual void ShowChecked(bool Checked) = 0;
};

// A push button with its TButton's caption. It reports a user's click to TButton::Click.
class TNativeButton : public TNativeControl {};

// A line of text with its TLabel's caption.
class TNativeLabel : public TNativeControl {
 public:
  // The width and height the caption covers in the form's font, every letter whole.
  virtual std::pair<int, int> CaptionExtent() const = 0;
};

// Calls its TTimer's Tick on the GUI thread about once per interval while started: a tick that
// falls due while the thread is busy comes once it is free, and ticks never pile up.
class TNativeTimer {
 public:
  virtual ~TNativeTimer() = default;
  // False when the system cannot supply a timer; the timer then stays stopped. A started timer
  // takes the new interval.
  virtual bool Start(int IntervalMs) = 0;
  virtual void Stop() = 0;
};

// A form's native top-level window. It reports paints (TForm::PaintWith), close requests
// (TForm::CloseRequested) and every proposed place of its outer corner (TForm::RequestPlace).
class TNativeForm {
 public:
  virtual ~TNativeForm() = default;
  // The window's own device context, to which a frame can be handed at any time.
  virtual TDeviceContext& WindowContext() = 0;
  virtual void ShowStyle(TFormBorderStyle Border, TFormStyle Style) = 0;
  virtual void ShowCaption(const std::string& Caption) = 0;
  virtual void ShowClientSize(int Width, int Height) = 0;
  // 0xRRGGBB.
  virtual void ShowColor(uint32_t Rgb) = 0;
  // The font the form's controls write in; Height in pixels.
  virtual void ShowFont(const std::string& Name, int Height) = 0;
  // The order Tab moves the focus in.
  virtual void ShowTabOrder(const std::vector<TNativeControl*>& Chain) = 0;
  // Puts the window on screen; the first time, centred when Centre says so, the centring passing
  // through RequestPlace like any other placement.
  virtual void Show(bool Centre) = 0;
  // Asks the window to close, as its close button does.
  virtual void Close() = 0;
  virtual bool Visible() const = 0;
};

// The wait cursor over a form for as long as it lives; the cursor before it comes back after.
class TNativeBusyCursor {
 public:
  virtual ~TNativeBusyCursor() = default;
};

// What the open-picture dialog is shown with.
struct TOpenDialogRequest {
  // The form the dialog belongs to, or nullptr.
  TNativeForm* Owner = nullptr;
  // (description, patterns) pairs; patterns separated by ';'.
  std::vector<std::pair<std::string, std::string>> Filter;
  // Where it starts; empty for the platform's own choice.
  std::string StartFolder;
  // A file to select in StartFolder, its name only; may be empty.
  std::string Selected;
};

// What the user did with it.
struct TOpenDialogAnswer {
  // The chosen file's path; nothing when the user cancelled.
  std::optional<std::string> Chosen;
  // Where the user was when it closed; empty where the platform cannot tell.
  std::string Folder;
};

// How the program starts the window system.
struct TPlatformStart {
  // The command line, for the platform's own options; valid for the whole run. May be empty.
  int Argc = 0;
  char** Argv = nullptr;
  // As messages on stderr name the program.
  std::string ProgramName;
  // The desktop entry that describes the program (without ".desktop"); may be empty.
  std::string DesktopFileName;
};

class TPlatform {
 public:
  virtual ~TPlatform() = default;

  // Starts the window system. Returns false, having said so on stderr, when no display could
  // be opened. Windows are scaled as a whole for the screen's resolution.
  virtual bool Start(const TPlatformStart& Start) = 0;
  // Dispatches events until Quit, then returns.
  virtual void Run() = 0;
  // Ends Run at the next chance.
  virtual void Quit() = 0;
  // Lets the window system go, once the loop and the forms are gone.
  virtual void Stop() = 0;

  virtual std::unique_ptr<TNativeForm> MakeForm(TForm& Form) = 0;
  virtual std::unique_ptr<TNativeTrackBar> MakeTrackBar(TTrackBar& TrackBar, TNativeForm& On) = 0;
  virtual std::unique_ptr<TNativeCheckBox> MakeCheckBox(TCheckBox& Box, TNativeForm& On) = 0;
  virtual std::unique_ptr<TNativeButton> MakeButton(TButton& Button, TNativeForm& On) = 0;
  virtual std::unique_ptr<TNativeLabel> MakeLabel(TLabel& Label, TNativeForm& On) = 0;
  virtual std::unique_ptr<TNativeTimer> MakeTimer(TTimer& Timer) = 0;
  virtual std::unique_ptr<TNativeBusyCursor> ShowBusyCursor(TNativeForm& Over) = 0;

  // Modal; ticks and paints go on while it is open.
  virtual TOpenDialogAnswer ShowOpenDialog(const TOpenDialogRequest& Request) = 0;
  // The standard error box: modal, with Message, Title as caption, an error icon and OK, above
  // the window the user works in (a dialog the program has open, else the active window, else
  // Owner when it is shown), also above one that stays on top.
  virtual void ShowErrorBox(const std::string& Title, const std::string& Message,
                            TNativeForm* Owner) = 0;

  // The primary display's work area (the desktop less its task bars), right and bottom
  // exclusive; false when it cannot be read.
  virtual bool ReadWorkArea(TRect& Area) = 0;
  // The decimal separator of the user's regional settings; "." where they give none.
  virtual std::string DecimalSeparator() = 0;
};

// The platform the program was linked with.
TPlatform& Platform();

}  // namespace cube

// The two ways between the program, which runs in a worker of its own, and the page that shows
// it: what the page reports (user input, answers to dialogs) arrives in a mailbox of shared memory
// that the worker may wait on, since a worker is allowed to block where the page is not; what the
// program shows goes to the page as messages, which the page handles as they come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cube::web {

// What the page reports; Target is the form's or control's number.
enum class TPageEventKind : int32_t {
  // The slider Target shows Value after a step of user input or at the end of a gesture.
  Scroll = 1,
  // The check box Target was clicked.
  Check = 2,
  // The button Target was pressed.
  Press = 3,
  // The close button of form Target.
  CloseForm = 4,
  // The open dialog closed: Value 1 when a file was chosen, Text the address the page gives its
  // contents, Name the file's name.
  DialogAnswer = 5,
  // The error box was dismissed.
  ErrorBoxClosed = 6,
};

struct TPageEvent {
  TPageEventKind Kind{};
  int32_t Target = 0;
  int32_t Value = 0;
  std::string Text;
  std::string Name;
};

// The next event the page reported, waiting for one at most TimeoutMs (forever when negative);
// nothing when the time ran out.
std::optional<TPageEvent> NextPageEvent(double TimeoutMs);

// Milliseconds on the page's clock, finer than a millisecond.
double PageClock();

// One message to the page: what Op names, for form Form and control Id, with up to four numbers
// and two texts (see page/page.js for what each one means).
struct TPageMessage {
  const char* Op = "";
  int32_t Form = 0;
  int32_t Id = 0;
  int32_t A = 0, B = 0, C = 0, D = 0;
  std::string Text;
  std::string Text2;
};
void Post(const TPageMessage& Message);

// Hands a block of 0x00RRGGBB pixel words to form Form's window at (X, Y): the page reads it
// from the program's memory, which it shares, converting it to the canvas's byte order on the
// way, the one copy a frame takes. Returns the block's number.
int32_t PostPixels(int32_t Form, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                   const uint32_t* Pixels, int32_t RowBytes);

// Waits until the page has read every block handed to it up to block Number.
void AwaitShown(int32_t Number);

// Lets the page see the program's memory, before any block is handed to it.
void ShareMemory();

// The width and height Text covers in the font (Name, Height in pixels), every letter whole.
std::pair<int, int> MeasureText(const std::string& Text, const std::string& FontName, int Height);

// The decimal separator of the page's locale, as the page found it at start.
std::string PageDecimalSeparator();

}  // namespace cube::web

// How the platform runs the program's event handlers: an error that escapes one is handed to the
// error sink (the application object's handling, which shows the standard error box) and the
// program goes on. Forms and controls dispatch through here without knowing the application.
#pragma once

#include <exception>
#include <string>

namespace cube {

using TEventErrorSink = void (*)(const std::string& Message);

// The application object sets it once; until then errors go to the standard error stream.
void SetEventErrorSink(TEventErrorSink Sink);
void ReportEventError(const std::string& Message);

// Inside a catch block: the text of the error being handled, "Unknown exception" for one that
// is not a std::exception.
std::string CurrentExceptionMessage();

template <class F>
void DispatchEvent(F&& Handler) {
  try {
    Handler();
  } catch (...) {
    ReportEventError(CurrentExceptionMessage());
  }
}

}  // namespace cube

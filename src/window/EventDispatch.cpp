#include "window/EventDispatch.h"

#include <cstdio>
#include <new>

namespace cube {

namespace {

// A plain pointer, set before any event can run: no order of start-up between files matters.
TEventErrorSink gSink = nullptr;

}  // namespace

void SetEventErrorSink(TEventErrorSink Sink) {
  gSink = Sink;
}

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Out of memory";  // the system's words; the library's would be "std::bad_alloc"
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void ReportEventError(const std::string& Message) {
  if (gSink) {
    gSink(Message);
    return;
  }
  std::fprintf(stderr, "%s\n", Message.c_str());
}

}  // namespace cube

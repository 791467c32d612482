// The wait cursor over a window while the program works without going back to its event loop
// (loading a large image): the user sees that it is busy rather than frozen.
#pragma once

#include <memory>

class TForm;

namespace cube {

class TNativeBusyCursor;

// Shows the wait cursor over Window and its controls for as long as it lives, and gives the
// window back the cursor it had when it ends, also when an error ends the work.
class TBusyCursor {
 public:
  explicit TBusyCursor(TForm& Window);
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  std::unique_ptr<TNativeBusyCursor> FNative;
};

}  // namespace cube

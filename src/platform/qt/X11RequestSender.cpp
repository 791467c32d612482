#include "platform/qt/X11RequestSender.h"

#include <xcb/xcb.h>

namespace cube {

TX11RequestSender::TX11RequestSender(xcb_connection_t* Connection)
    : FConnection(Connection), FThread([this] { Run(); }) {}

TX11RequestSender::~TX11RequestSender() {
  FState.store(kStop);
  FState.notify_one();
  FThread.join();
}

void TX11RequestSender::Send() {
  // Asked again before the thread got round to it: its one write takes both.
  uint32_t state = kIdle;
  if (FState.compare_exchange_strong(state, kWanted))
    FState.notify_one();
}

void TX11RequestSender::Run() {
  for (;;) {
    FState.wait(kIdle);
    // Taken back to idle before writing, so that a request queued meanwhile is asked for again.
    uint32_t state = kWanted;
    if (!FState.compare_exchange_strong(state, kIdle))
      return;  // stopped
    // The connection serialises this with the owner's own use of it.
    xcb_flush(FConnection);
  }
}

}  // namespace cube

#include "window/qt/RequestSender.h"

#include <utility>

namespace cube {

TRequestSender::TRequestSender(std::function<void()> Write)
    : FWrite(std::move(Write)), FThread([this] { Run(); }) {}

TRequestSender::~TRequestSender() {
  FState.store(kStop);
  FState.notify_one();
  FThread.join();
}

void TRequestSender::Send() {
  // Asked again before the thread got round to it: its one write takes both.
  uint32_t state = kIdle;
  if (FState.compare_exchange_strong(state, kWanted))
    FState.notify_one();
}

void TRequestSender::Run() {
  for (;;) {
    FState.wait(kIdle);
    // Taken back to idle before writing, so that a request queued meanwhile is asked for again.
    uint32_t state = kWanted;
    if (!FState.compare_exchange_strong(state, kIdle))
      return;  // stopped
    FWrite();
  }
}

}  // namespace cube

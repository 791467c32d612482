#include "window/Timer.h"

#include <QTimer>

#include "gdi/OutOfResources.h"
#include "window/EventDispatch.h"

namespace cube {

class TTimerPeer {
 public:
  QTimer Timer;
};

}  // namespace cube

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FPeer(std::make_unique<cube::TTimerPeer>()) {
  QTimer& timer = FPeer->Timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(FInterval);
  QObject::connect(&timer, &QTimer::timeout, &timer,
                   [this] { cube::DispatchEvent([this] { OnTimer(this); }); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled)
    return;
  if (!Value) {
    FPeer->Timer.stop();
    FEnabled = false;
    return;
  }
  FPeer->Timer.start();
  if (!FPeer->Timer.isActive())
    throw EOutOfResources("Not enough timers available");
  FEnabled = true;
}

void TTimer::SetInterval(int Milliseconds) {
  FInterval = Milliseconds;
  FPeer->Timer.setInterval(Milliseconds);
}

#include <QTimer>

#include "window/Timer.h"
#include "window/qt/ToolkitPlatform.h"

namespace cube {

namespace {

// The toolkit's precise timer: its ticks come through the event loop, any modal one included,
// and a tick due while the loop is busy comes once, when it is free.
class TQtTimer final : public TNativeTimer {
 public:
  explicit TQtTimer(TTimer& Owner) {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [&Owner] { Owner.Tick(); });
  }
  bool Start(int IntervalMs) override {
    FTimer.start(IntervalMs);
    return FTimer.isActive();
  }
  void Stop() override { FTimer.stop(); }

 private:
  QTimer FTimer;
};

}  // namespace

std::unique_ptr<TNativeTimer> TQtPlatform::MakeTimer(TTimer& Timer) {
  return std::make_unique<TQtTimer>(Timer);
}

}  // namespace cube

#include "app/startup_clock.h"

#include <QTimer>

namespace {

class SystemTimer : public StartupClock::Timer {
public:
    SystemTimer(int interval, std::function<void()> onTimeout) {
        // A coarse timer may fire up to 5% early, which would let the splash screen's 1500 ms
        // timer overtake its 1400 ms one.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
        timer_.start(interval);
    }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<StartupClock::Timer> SystemClock::start(int interval,
                                                        std::function<void()> onTimeout) {
    return std::make_unique<SystemTimer>(interval, std::move(onTimeout));
}

#pragma once

#include "app/startup_clock.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// A start-up clock that stands still until the test moves it on, firing the timers that fall
// due on the way in order of time, so a test sees every step of the start-up chain at the
// millisecond it happens without waiting for it.
class ManualClock : public StartupClock {
public:
    std::unique_ptr<Timer> start(int interval, std::function<void()> onTimeout) override;

    void advance(qint64 milliseconds);
    qint64 now() const { return state_->now; }

    struct Entry {
        int id;
        int interval;
        qint64 due;
        std::function<void()> onTimeout;
    };
    struct State {
        qint64 now = 0;
        int nextId = 0;
        std::vector<Entry> entries;
    };

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

#pragma once

#include <functional>
#include <memory>

// The time the splash screens count their timers in. The program runs them on the system's
// clock; a test runs them on a clock it moves on itself, so the start-up chain can be checked
// to the millisecond without waiting for it.
class StartupClock {
public:
    // A running timer; destroying it stops it.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~StartupClock() = default;

    // Calls onTimeout every interval milliseconds from now on, until the timer is destroyed.
    virtual std::unique_ptr<Timer> start(int interval, std::function<void()> onTimeout) = 0;
};

class SystemClock : public StartupClock {
public:
    std::unique_ptr<Timer> start(int interval, std::function<void()> onTimeout) override;
};

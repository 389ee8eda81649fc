/*
 * Keeps running timers as entries in one shared state and fires them only inside advance(), which
 * moves the time from one due moment to the next. start() adds an entry and returns a handle whose
 * destruction removes it by id. The handle holds the state weakly, so it may outlive the clock.
 */
#include "manual_clock.h"

#include <algorithm>

namespace {

class ManualTimer : public StartupClock::Timer {
public:
    ManualTimer(std::weak_ptr<ManualClock::State> state, int id)
        : state_(std::move(state)), id_(id) {}
    ~ManualTimer() override {
        if (auto state = state_.lock()) {
            std::erase_if(state->entries, [this](const auto& entry) { return entry.id == id_; });
        }
    }

private:
    std::weak_ptr<ManualClock::State> state_;
    int id_;
};

}  // namespace

std::unique_ptr<StartupClock::Timer> ManualClock::start(int interval,
                                                        std::function<void()> onTimeout) {
    const int id = state_->nextId++;
    state_->entries.push_back({id, interval, state_->now + interval, std::move(onTimeout)});
    return std::make_unique<ManualTimer>(state_, id);
}

void ManualClock::advance(qint64 milliseconds) {
    const qint64 end = state_->now + milliseconds;
    for (;;) {
        // Timers due at the same moment fire in the order they were started.
        const auto next = std::min_element(state_->entries.begin(), state_->entries.end(),
                                           [](const Entry& a, const Entry& b) {
                                               return a.due != b.due ? a.due < b.due : a.id < b.id;
                                           });
        if (next == state_->entries.end() || next->due > end) {
            break;
        }
        state_->now = next->due;
        // Moved on before the callback runs, which may add or remove entries and so invalidate
        // next. A timer of 10 started at 0 fires at 10 and 20 during advance(25), which then
        // leaves the time at 25.
        next->due += next->interval;
        // A copy: the timer may be stopped, and its entry removed, while it runs.
        const std::function<void()> onTimeout = next->onTimeout;
        onTimeout();
    }
    state_->now = end;
}

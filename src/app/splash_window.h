#pragma once

#include "app/startup_clock.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

// A start-up screen: no border, no title bar, a fixed client area centred on the screen, and
// timers on the start-up clock that all stop when the screen closes. It takes no clicks and
// no keys, so it cannot be skipped.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(StartupClock& clock, const QColor& background, QSize clientSize);

protected:
    StartupClock& clock() const { return clock_; }
    // Calls onTimeout every interval milliseconds from now until the screen closes.
    void runTimer(int interval, std::function<void()> onTimeout);
    // A transparent label in the given colour and point size.
    QLabel* addLabel(const char* name, const QString& caption, QRect geometry, const QColor& color,
                     qreal pointSize);

    void closeEvent(QCloseEvent* event) override;

private:
    StartupClock& clock_;
    std::vector<std::unique_ptr<StartupClock::Timer>> timers_;
};

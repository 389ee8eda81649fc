#pragma once

#include "app/splash_window.h"

class QLabel;

// The second start-up screen (window "splash"): the banner, the name, version and date, and a
// "Now Loading" line that grows by one dot every 100 ms from 800 ms on; after 1500 ms the
// welcome screen takes its place.
class LoadingSplash : public SplashWindow {
    Q_OBJECT
public:
    explicit LoadingSplash(StartupClock& clock);

public slots:
    void Timer1_Timer();

private:
    void showDots(int dots);

    QLabel* Label1_;
};

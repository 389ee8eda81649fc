#pragma once

#include "app/splash_window.h"

class QLabel;

// The second start-up screen (window "splash"): the banner, the name, version and date, and a
// "Now Loading" line that grows by one dot every 100 ms from 800 ms on; after 1500 ms the
// welcome screen takes its place, or, when a game file was named on the command line, that file
// is taken as the file selection takes a chosen one.
class LoadingSplash : public SplashWindow {
    Q_OBJECT
public:
    explicit LoadingSplash(StartupClock& clock, QString gameFile = QString());

public slots:
    void Timer1_Timer();

private:
    void showDots(int dots);

    QLabel* Label1_;
    QString gameFile_;
};

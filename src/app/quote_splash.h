#pragma once

#include "app/splash_window.h"

// The first start-up screen (window "splash2"): a picture and a short quotation, for three
// seconds; then the loading screen takes its place. gameFile is the game file named on the
// command line, empty when none was.
class QuoteSplash : public SplashWindow {
    Q_OBJECT
public:
    explicit QuoteSplash(StartupClock& clock, QString gameFile = QString());

public slots:
    void Timer1_Timer();

private:
    QString gameFile_;
};

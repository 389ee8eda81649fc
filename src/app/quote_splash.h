#pragma once

#include "app/splash_window.h"

// The first start-up screen (window "splash2"): a picture and a short quotation, for three
// seconds; then the loading screen takes its place.
class QuoteSplash : public SplashWindow {
    Q_OBJECT
public:
    explicit QuoteSplash(StartupClock& clock);

public slots:
    void Timer1_Timer();
};

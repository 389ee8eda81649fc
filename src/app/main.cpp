#include "application.h"
#include "quote_splash.h"
#include "startup_clock.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    setUpApplication(application);
    SystemClock clock;
    auto* splash = new QuoteSplash(clock);
    splash->show();
    return application.exec();
}

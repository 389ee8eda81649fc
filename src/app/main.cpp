#include "app/application.h"
#include "app/quote_splash.h"
#include "app/startup_clock.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

namespace {

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Edits the texts and settings inside the program file of Touchline Chief 97/98."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version need no window system, so they are answered without one and work in a
// terminal with no display too. (--help-all lists the window system's own options.)
bool asksOnlyForText(int argc, char* argv[]) {
    for (int index = 1; index < argc; ++index) {
        for (const char* option : {"-h", "--help", "-v", "--version"}) {
            if (std::strcmp(argv[index], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        setApplicationNames();
        QCommandLineParser parser;
        describe(parser);
        parser.process(core);  // prints, and ends the run
    }
    QApplication application(argc, argv);
    setUpApplication(application);

    // Read before any window exists. The application has taken its own options (-platform,
    // -style, ...) out already.
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        // The game file is chosen in the window; a name given here would be silently ignored.
        std::fprintf(stderr, "korvane: Unexpected argument '%s'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 1;
    }

    SystemClock clock;
    auto* splash = new QuoteSplash(clock);
    splash->show();
    return application.exec();
}

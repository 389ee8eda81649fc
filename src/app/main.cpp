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
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("The game file to open, as if chosen in the file selection: after the "
                       "start-up screens, the main menu opens on it."),
        QStringLiteral("[file]"));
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
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        // One game file is edited at a time; a second name would be silently ignored.
        std::fprintf(stderr, "korvane: Unexpected argument '%s'.\n", qPrintable(files.at(1)));
        return 1;
    }

    SystemClock clock;
    auto* splash = new QuoteSplash(clock, files.value(0));
    splash->show();
    return application.exec();
}

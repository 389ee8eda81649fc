// The Fields part beside the English screen, offscreen, in one process: each round opens the
// English screen (built, read, shown and painted) and then the Patch Creator's Fields part with
// every row (built, read with the kept original and the history, shown and painted), so both see
// the same machine at the same moment. Then single keystrokes in the part's search box, each
// timed until the table has filtered and painted. Prints the medians, the ratio and the targets:
// the part within 2x the English screen, a keystroke within 5 ms.
// Usage: korvane-fields-bench GAME [ROUNDS]
#include "competitions/country_editor.h"
#include "fields/country_tables.h"
#include "patchcreator/fields_part.h"
#include "patchcreator/patch_creator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

// Milliseconds from before work to after every event it left (the first paint) is handled.
double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

const CountryScreen& englishScreen() {
    const auto& screens = countryScreens();
    return *std::ranges::find_if(screens, [](const CountryScreen& screen) {
        return screen.window == QLatin1String("english");
    });
}

void type(QLineEdit* box, QChar character) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(box, &press);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: korvane-fields-bench GAME [ROUNDS]\n");
        return 1;
    }
    const QString game = args.at(1);
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 15;

    // The part at the size it has in the Patch Creator as the window first opens.
    QSize partSize;
    {
        PatchCreator window(game);
        window.show();
        QApplication::processEvents();
        partSize = window.findChild<FieldsPart*>()->size();
    }

    std::vector<double> english;
    std::vector<double> fields;
    for (int round = 0; round < rounds; ++round) {
        english.push_back(timed([&] {
            auto* editor = new CountryEditor(englishScreen(), game);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            if (!editor->Form_Load()) {
                std::fprintf(stderr, "the English screen could not read %s\n", qPrintable(game));
                std::exit(1);
            }
            editor->show();
            QApplication::processEvents();
            editor->close();
        }));
        fields.push_back(timed([&] {
            auto* part = new FieldsPart(game, QStringLiteral("Patch Creator"));
            part->setAttribute(Qt::WA_DeleteOnClose);
            part->resize(partSize);
            part->show();
            QApplication::processEvents();
            part->close();
        }));
    }

    FieldsPart part(game, QStringLiteral("Patch Creator"));
    part.resize(partSize);
    part.show();
    QApplication::processEvents();
    auto* search = part.findChild<QLineEdit*>(QStringLiteral("fieldSearch"));
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("premier league");
    for (int round = 0; round < 3; ++round) {
        for (QChar character : typed) {
            keystrokes.push_back(timed([&] { type(search, character); }));
        }
        search->clear();
        QApplication::processEvents();
    }

    const double englishMs = median(english);
    const double fieldsMs = median(fields);
    const double keystrokeMs = median(keystrokes);
    const double slowestKeystroke = *std::ranges::max_element(keystrokes);
    std::printf("opening, median of %d rounds, ms (the part at %dx%d, as the window opens)\n",
                rounds, partSize.width(), partSize.height());
    std::printf("  english screen     %8.2f\n", englishMs);
    std::printf("  fields part        %8.2f  x%.2f of the English screen (target 2x: %s)\n",
                fieldsMs, fieldsMs / englishMs, fieldsMs <= 2 * englishMs ? "met" : "NOT met");
    std::printf("one search keystroke, %zu typed, ms\n", keystrokes.size());
    std::printf("  median             %8.2f  (target 5 ms: %s)\n", keystrokeMs,
                keystrokeMs <= 5 ? "met" : "NOT met");
    std::printf("  slowest            %8.2f\n", slowestKeystroke);
    return 0;
}

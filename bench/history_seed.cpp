// Builds a long history for the history benchmark: keeps the game file's original, then records
// STEPS steps through the history's own recording, each setting the Premier league's text to one
// of two names in turn with its change list, as `korvane-cli set` records them, and leaves the
// game file as the last step left it. Recording alone, without replacing the 1.4 MB file each
// time, builds 50,000 steps in minutes instead of hours; the history is the same.
// Usage: korvane-history-seed GAME STEPS
#include "fields/field_catalogue.h"
#include "fields/step_changes.h"
#include "history/game_history.h"
#include "history/kept_original.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QByteArray withText(QByteArray bytes, const Field& field, const QByteArray& text) {
    const QByteArray padded = text.leftJustified(field.width, ' ', true);
    for (const FilePos& at : field.positions) {
        bytes.replace(at.offset(), padded.size(), padded);
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool counted = false;
    const int steps = args.size() == 3 ? args.at(2).toInt(&counted) : 0;
    if (!counted || steps < 0) {
        std::fprintf(stderr, "usage: korvane-history-seed GAME STEPS\n");
        return 1;
    }
    const QString game = args.at(1);
    QFile file(game);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(game), qPrintable(file.errorString()));
        return 2;
    }
    QByteArray now = file.readAll();
    file.close();
    if (auto kept = KeptOriginals::keep(game, now); !kept.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(kept.error().describe()));
        return 2;
    }
    const CatalogueField* premier =
        findKnownTextField(QStringLiteral("english"), QStringLiteral("Text5"));
    const QByteArray names[] = {"Allsvenskan", "Superettan"};
    for (int i = 0; i < steps; ++i) {
        const QByteArray after = withText(now, premier->field, names[i % 2]);
        const StepCause cause = StepCause::change(
            QStringLiteral("korvane-cli set %1 english.Text5=%2").arg(game, names[i % 2]),
            stepChanges(now, after));
        if (auto recorded = GameHistory::record(game, now, after, cause); !recorded.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(recorded.error().describe()));
            return 2;
        }
        now = after;
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(now) != now.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(game), qPrintable(file.errorString()));
        return 2;
    }
    return 0;
}

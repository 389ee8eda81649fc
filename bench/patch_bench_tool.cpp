// The patch maker and applier alone, as whole processes a benchmark can time beside other
// tools: `pairs DIR` writes two pairs of a 1.4 MB original and a changed copy (below),
// `make ORIGINAL CHANGED PATCH` writes a BPS or IPS patch (by the patch's extension), and
// `apply ORIGINAL PATCH OUT` writes the patched file.
#include "fields/field_catalogue.h"
#include "gamefile/edition.h"
#include "mods/game_edits.h"
#include "patchformat/bps.h"
#include "patchformat/ips.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::exit(2);
    }
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::exit(2);
    }
}

[[noreturn]] void fail(const PatchError& problem) {
    std::fprintf(stderr, "%s\n", qPrintable(problem.reason));
    std::exit(1);
}

QByteArray randomGame(QRandomGenerator& random) {
    QByteArray game(kEdition16Length, '\0');
    for (char& byte : game) {
        byte = char(random.bounded(256));
    }
    return game;
}

// Every text field of the catalogue set to its label after prefix, cut to its width, as the
// screens write it; a field whose bytes another field already covers is left to that one.
GameEdits everyText(const QString& prefix) {
    GameEdits edits;
    for (const CatalogueField& field : knownTextFields()) {
        const QString text = (prefix + field.label).left(field.field.width);
        if (!textEditProblem(field, text).isEmpty()) {
            continue;
        }
        edits.texts.append(TextEdit{&field, text});
        if (!conflictingTexts(edits.texts).isEmpty()) {
            edits.texts.removeLast();
        }
    }
    return edits;
}

void writePair(const QString& folder, const QString& name, const QByteArray& original,
               const QByteArray& changed) {
    writeAll(folder + QLatin1Char('/') + name + QStringLiteral("-original.bin"), original);
    writeAll(folder + QLatin1Char('/') + name + QStringLiteral("-changed.bin"), changed);
}

// "scattered": random bytes and a copy with 200 runs of letters written over the part of the
// file that holds the texts. "texts": random bytes with every text field holding its label,
// and a copy with every text field given "Mod " and its label, as a mod that renames
// everything would.
void writePairs(const QString& folder) {
    QRandomGenerator random(1998);
    const QByteArray original = randomGame(random);
    QByteArray changed = original;
    for (int edit = 0; edit < 200; ++edit) {
        const qsizetype at = 0x13F000 + random.bounded(0x10000);
        const int width = 4 + random.bounded(30);
        for (int i = 0; i < width; ++i) {
            changed[at + i] = char('A' + random.bounded(26));
        }
    }
    writePair(folder, QStringLiteral("scattered"), original, changed);

    QByteArray texts = randomGame(random);
    applyEdits(texts, everyText(QString()));
    QByteArray newTexts = texts;
    applyEdits(newTexts, everyText(QStringLiteral("Mod ")));
    writePair(folder, QStringLiteral("texts"), texts, newTexts);
}

}  // namespace

int main(int argc, char* argv[]) {
    // No QCoreApplication: the tool needs none, and its start-up would be timed with the work.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    if (args.size() == 2 && args[0] == QLatin1String("pairs")) {
        writePairs(args[1]);
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("make")) {
        const QByteArray original = readAll(args[1]);
        const QByteArray changed = readAll(args[2]);
        if (args[3].endsWith(QLatin1String(".ips"))) {
            const Outcome<QByteArray> patch = Ips::make(original, changed);
            if (!patch.ok()) {
                fail(patch.error());
            }
            writeAll(args[3], patch.value());
        } else {
            writeAll(args[3], Bps::make(original, changed));
        }
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("apply")) {
        const QByteArray original = readAll(args[1]);
        const QByteArray patch = readAll(args[2]);
        const Outcome<QByteArray> made = args[2].endsWith(QLatin1String(".ips"))
                                             ? Ips::apply(patch, original)
                                             : Bps::apply(patch, original);
        if (!made.ok()) {
            fail(made.error());
        }
        writeAll(args[3], made.value());
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s pairs DIR | make ORIGINAL CHANGED PATCH | apply ORIGINAL PATCH OUT\n",
                 argv[0]);
    return 1;
}

#include "catalogue/change_list.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/file_io.h"
#include "cli/json_output.h"
#include "gamefile/edition.h"
#include "gamefile/output_file.h"
#include "patchcreator/patch_files.h"
#include "patchformat/bps.h"
#include "patchformat/ips.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A patch never needs to be much larger than the largest file it may make.
constexpr qint64 kLargestPatch = 2 * kLargestPatchedFile;

QString tr(const char* text) {
    return QCoreApplication::translate("PatchCommands", text);
}

enum class PatchFormat { Bps, Ips };

std::optional<PatchFormat> formatOf(QByteArrayView patch) {
    if (patch.startsWith("BPS1")) {
        return PatchFormat::Bps;
    }
    if (patch.startsWith("PATCH")) {
        return PatchFormat::Ips;
    }
    return std::nullopt;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Text a patch brings, fit for a terminal: a control character shows as its picture, as the
// boxes show control bytes, so a patch cannot send escape sequences to the terminal; the C1
// controls, which have no pictures, show as the replacement character.
QString terminalSafe(const QString& text) {
    QString safe = text;
    for (QChar& character : safe) {
        const char16_t code = character.unicode();
        if (code < 0x20) {
            character = QChar(char16_t(0x2400 + code));
        } else if (code == 0x7F) {
            character = QChar(u'\u2421');
        } else if (code >= 0x80 && code < 0xA0) {
            character = QChar(QChar::ReplacementCharacter);
        }
    }
    return safe;
}

CliFailure notAPatch(const QString& patchPath) {
    return inputError(tr("%1: This is neither a BPS patch (\"BPS1\") nor an IPS patch (\"PATCH\").")
                          .arg(native(patchPath)));
}

// A problem of the patch itself names the patch; one of the game file names the game file.
CliFailure patchFailure(const PatchProblem& problem, const QString& patchPath,
                        const QString& gamePath) {
    const bool aboutGame = problem.kind == PatchProblem::Kind::AlreadyApplied ||
                           problem.kind == PatchProblem::Kind::WrongFile;
    return inputError(
        QStringLiteral("%1: %2").arg(native(aboutGame ? gamePath : patchPath), problem.message));
}

// The patch, read whole, and known to be BPS or IPS.
CliResult<QByteArray> readPatch(const QString& patchPath) {
    const CliResult<QByteArray> patch = readInputFile(patchPath, kLargestPatch);
    if (patch.ok() && !formatOf(patch.value())) {
        return notAPatch(patchPath);
    }
    return patch;
}

// The game file as the patch makes it, after every check of the patch and the file.
CliResult<QByteArray> patchedGame(const QByteArray& patch, const QString& patchPath,
                                  const QString& gamePath, const QByteArray& game) {
    const PatchResult<QByteArray> patched =
        *formatOf(patch) == PatchFormat::Bps ? Bps::apply(patch, game) : Ips::apply(patch, game);
    if (!patched.ok()) {
        return patchFailure(patched.error(), patchPath, gamePath);
    }
    if (const std::optional<QString> refusal = PatchFiles::refusalOfResult(game, patched.value())) {
        // A file left as it was is the game file's news; a file of another length, the patch's.
        const PatchProblem::Kind kind = patched.value() == game ? PatchProblem::Kind::AlreadyApplied
                                                                : PatchProblem::Kind::Damaged;
        return patchFailure({kind, *refusal}, patchPath, gamePath);
    }
    return patched.value();
}

int applyOrList(const QStringList& arguments, bool listOnly) {
    CommandLine line(
        listOnly ? QStringLiteral("patch changes") : QStringLiteral("patch apply"),
        listOnly ? tr("Lists what a patch would change in a game file, named by the screens' "
                      "fields, after the same checks as 'patch apply'. Writes nothing.")
                 : tr("Applies a BPS or IPS patch to a game file. Everything is checked first: "
                      "a damaged patch, a file that already has the patch, or a file the patch "
                      "was not made for is told and nothing is written. Then the change list is "
                      "printed and the file is replaced at once, never left half-patched."));
    line.addArgument(QStringLiteral("PATCH"), tr("The .bps or .ips patch."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    std::optional<ChangeOptions> options;
    std::optional<JsonOption> json;
    if (listOnly) {
        json.emplace(line);
    } else {
        options.emplace(line);
    }
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString patchPath = line.positional().at(0);
    const QString gamePath = line.positional().at(1);
    // The patch first: read from a pipe, it may take its time, and the game file is locked from
    // the moment it is opened.
    const CliResult<QByteArray> patch = readPatch(patchPath);
    if (!patch.ok()) {
        return reportFailure(patch.error());
    }
    CliResult<LockedFile> game =
        openGameFile(gamePath, listOnly ? LockedFile::Access::Read : LockedFile::Access::Replace);
    if (!game.ok()) {
        return reportFailure(game.error());
    }
    const CliResult<QByteArray> patched =
        patchedGame(patch.value(), patchPath, gamePath, game.value().bytes());
    if (!patched.ok()) {
        return reportFailure(patched.error());
    }
    if (listOnly) {
        const QList<Change> changes = listChanges(game.value().bytes(), patched.value());
        if (!json->isSet()) {
            printOut(changeListText(changes));
            return kSuccess;
        }
        QJsonArray array;
        for (const Change& change : changes) {
            array.append(
                QJsonObject{{QStringLiteral("position"), hexPosition(FilePos(change.offset + 1))},
                            {QStringLiteral("change"), change.text}});
        }
        printJson(QJsonObject{{QStringLiteral("patch"), patchPath},
                              {QStringLiteral("game"), gamePath},
                              {QStringLiteral("changes"), array}});
        return kSuccess;
    }
    return writeChanges(game.value(), patched.value(), *options,
                        tr("The patch has been applied to %1.").arg(native(gamePath)));
}

}  // namespace

int runPatchMake(const QStringList& arguments) {
    CommandLine line(QStringLiteral("patch make"),
                     tr("Makes a patch that turns the original game file into the changed one, "
                        "and prints its change list. The output's name chooses the format: .bps "
                        "(checks the file it is applied to) or .ips (for tools that know no "
                        "other format)."));
    line.addArgument(QStringLiteral("ORIGINAL"), tr("The unchanged game file (16 MB edition)."));
    line.addArgument(QStringLiteral("CHANGED"), tr("The changed game file (16 MB edition)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("The patch to write: a name ending in .bps or .ips."),
                                    QStringLiteral("FILE"));
    line.parser().addOption(output);
    line.addQuietOption();
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString out = line.parser().value(output);
    const QStringList inputs = line.positional();
    const bool bps = out.endsWith(QStringLiteral(".bps"), Qt::CaseInsensitive);
    if (!bps && !out.endsWith(QStringLiteral(".ips"), Qt::CaseInsensitive)) {
        return reportFailure(line.usageError(
            out.isEmpty() ? tr("the patch to write is missing: -o FILE.bps or -o FILE.ips")
                          : tr("'%1' ends in neither .bps nor .ips").arg(out)));
    }
    if (auto refusal = outputRefusal(out, inputs)) {
        return reportFailure(inputError(refusal->describe()));
    }
    const CliResult<QByteArray> original = readGameFile(line.positional().at(0));
    if (!original.ok()) {
        return reportFailure(original.error());
    }
    const CliResult<QByteArray> changed = readGameFile(line.positional().at(1));
    if (!changed.ok()) {
        return reportFailure(changed.error());
    }
    if (original.value() == changed.value()) {
        return reportFailure(
            inputError(tr("%1 and %2 are the same: there is nothing to patch.")
                           .arg(native(line.positional().at(0)), native(line.positional().at(1)))));
    }
    QByteArray patch;
    if (bps) {
        patch = Bps::make(original.value(), changed.value());
    } else {
        const PatchResult<QByteArray> ips = Ips::make(original.value(), changed.value());
        if (!ips.ok()) {
            return reportFailure(inputError(ips.error().message));
        }
        patch = ips.value();
    }
    if (auto written = writeOutput(out, patch, inputs); !written.ok()) {
        return reportFailure(written.error());
    }
    printOut(changeListText(listChanges(original.value(), changed.value())));
    printOut(tr("Wrote %1: a %2 patch of %3 bytes.\n")
                 .arg(native(out), bps ? QStringLiteral("BPS") : QStringLiteral("IPS"))
                 .arg(patch.size()));
    return kSuccess;
}

int runPatchApply(const QStringList& arguments) {
    return applyOrList(arguments, false);
}

int runPatchChanges(const QStringList& arguments) {
    return applyOrList(arguments, true);
}

int runPatchInfo(const QStringList& arguments) {
    CommandLine line(QStringLiteral("patch info"),
                     tr("Describes a patch: its format and, for BPS, the sizes and checksums of "
                        "the file it is made for and of the file it makes. A damaged patch is "
                        "told as such."));
    line.addArgument(QStringLiteral("PATCH"), tr("The .bps or .ips patch."));
    const JsonOption json(line);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString patchPath = line.positional().at(0);
    const CliResult<QByteArray> patch = readInputFile(patchPath, kLargestPatch);
    if (!patch.ok()) {
        return reportFailure(patch.error());
    }
    const std::optional<PatchFormat> format = formatOf(patch.value());
    if (!format) {
        return reportFailure(notAPatch(patchPath));
    }
    QString text = tr("Patch: %1\n").arg(native(patchPath));
    QJsonObject object{{QStringLiteral("patch"), patchPath},
                       {QStringLiteral("size"), patch.value().size()}};
    if (*format == PatchFormat::Bps) {
        const PatchResult<Bps::Header> header = Bps::inspect(patch.value());
        if (!header.ok()) {
            return reportFailure(patchFailure(header.error(), patchPath, QString()));
        }
        const auto crc = [](quint32 value) {
            return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
        };
        text += tr("Format: BPS, %1 bytes\nMade for: a file of %2 bytes with checksum %3\n"
                   "Makes: a file of %4 bytes with checksum %5\n")
                    .arg(patch.value().size())
                    .arg(header.value().sourceSize)
                    .arg(crc(header.value().sourceCrc))
                    .arg(header.value().targetSize)
                    .arg(crc(header.value().targetCrc));
        const QString metadata = terminalSafe(QString::fromUtf8(header.value().metadata));
        if (!metadata.isEmpty()) {
            text += tr("Metadata: %1\n").arg(metadata);
        }
        object.insert(QStringLiteral("format"), QStringLiteral("BPS"));
        object.insert(QStringLiteral("source"),
                      QJsonObject{{QStringLiteral("size"), qint64(header.value().sourceSize)},
                                  {QStringLiteral("crc32"), crc(header.value().sourceCrc)}});
        object.insert(QStringLiteral("target"),
                      QJsonObject{{QStringLiteral("size"), qint64(header.value().targetSize)},
                                  {QStringLiteral("crc32"), crc(header.value().targetCrc)}});
        object.insert(QStringLiteral("metadata"), metadata);
    } else {
        // Reading the records over a file of the accepted edition checks the whole patch.
        const PatchResult<QByteArray> read =
            Ips::apply(patch.value(), QByteArray(kEdition16Length, '\0'));
        if (!read.ok()) {
            return reportFailure(patchFailure(read.error(), patchPath, QString()));
        }
        text += tr("Format: IPS, %1 bytes\nChecksums: none, so the patch cannot tell which file it "
                   "was made for; it is applied only to a file of the 16 MB edition.\n")
                    .arg(patch.value().size());
        object.insert(QStringLiteral("format"), QStringLiteral("IPS"));
    }
    if (json.isSet()) {
        printJson(object);
    } else {
        printOut(text);
    }
    return kSuccess;
}

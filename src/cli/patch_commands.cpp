/*
 * Makes, applies, lists and describes BPS and IPS patches for the command line. The patch work
 * itself is left to PatchFiles, whose results toolResult turns into the commands' own kind; the
 * code here parses arguments, orders the checks and prints. Applying and listing share one
 * function, so both compute the patched bytes with the same call and differ in what they do with
 * them. Input is checked and read before output is written, and a failure returns before any
 * success message.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/file_io.h"
#include "cli/json_output.h"
#include "cli/misplaced_file.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "gamefile/output_file.h"
#include "patchfiles/patch_pipeline.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The context name is the key translations are looked up by. With another name the lookup finds
// nothing and the text given here is shown as it is.
QString tr(const char* text) {
    return QCoreApplication::translate("PatchCommands", text);
}

// The tool reads a patch from a pipe or standard input too.
constexpr PatchFiles::InputRules kPatchReading{PatchFiles::kLargestInput, true};

// --padding of the commands that list a patch's changes: the fields that differ only in their
// padding are left out of the list, and counted, unless it is given.
class PaddingOption {
public:
    // Adds its option to the parser at once, so it must be made before the line is parsed. It
    // keeps a reference to the line, which therefore has to outlive it.
    explicit PaddingOption(CommandLine& line)
        : line_(line),
          option_(QStringLiteral("padding"),
                  tr("List the fields that differ only in their padding (the same text, other "
                     "bytes after it) too.")) {
        line.parser().addOption(option_);
    }

    // Has an answer only after the line is parsed. Without the option the result is Leave, which
    // moves padding-only fields into a list of their own.
    Padding padding() const {
        return line_.parser().isSet(option_) ? Padding::Include : Padding::Leave;
    }

private:
    CommandLine& line_;
    QCommandLineOption option_;
};

// The change list, then the line that counts the fields left out.
QString listText(const ChangeList& list) {
    // The summary can be empty; the line break is added only with it, so that no blank line ends
    // the list.
    const QString summary = paddingSummary(list.paddingOnly.size(), PaddingNote::NamingOption);
    return changeListText(list.changes) +
           (summary.isEmpty() ? QString() : summary + QLatin1Char('\n'));
}

// Does the work of both commands. Each mode fills only its own optionals, and does so before
// parsing because the options must be known by then. Code that dereferences options must stay in
// the apply branch, and json and padding in the listing branch: in the other mode they are empty.
CliResult<> applyOrList(const QStringList& arguments, bool listOnly) {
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
    std::optional<PaddingOption> padding;
    if (listOnly) {
        json.emplace(line);
        padding.emplace(line);
    } else {
        options.emplace(line);
    }
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString patchPath = line.positional().at(0);
    const QString gamePath = line.positional().at(1);
    // Swapped arguments are looked for before either file is read as what it should be, so the
    // user hears of the order and not of a damaged patch.
    if (auto swapped = patchAndGameSwapped(line.command() + QStringLiteral(" PATCH GAME"),
                                           patchPath, gamePath)) {
        return *swapped;
    }
    // The patch first: read from a pipe, it may take its time, and the game file is locked from
    // the moment it is opened.
    const CliResult<QByteArray> patch = toolResult(PatchFiles::readPatch(patchPath, kPatchReading));
    if (!patch.ok()) {
        return patch.error();
    }
    if (!listOnly) {
        // changeGameFile passes the game's current bytes to the callback and gets the edit or an
        // error back. The callback computes the new bytes and writes nothing itself. It captures
        // by reference, so it may run only while this call lasts.
        return changeGameFile(
            gamePath, *options,
            [&](const QByteArray& now) -> CliResult<ToolEdit> {
                CliResult<QByteArray> patched =
                    toolResult(PatchFiles::patchedGame(patch.value(), patchPath, now, gamePath));
                if (!patched.ok()) {
                    return patched.error();
                }
                ToolEdit edit{std::move(patched.value())};
                // The edit is labelled with the patch's file name without its folder. A lone dash
                // is no file name, so standard input is named in words.
                edit.source = patchPath == QStringLiteral("-") ? tr("standard input")
                                                               : QFileInfo(patchPath).fileName();
                return edit;
            },
            tr("The patch has been applied to %1.").arg(shownPath(gamePath)));
    }
    // Listing opens the file for reading only, then makes the patched bytes in memory with the
    // same patchedGame call as applying. A patch refused there is refused here too, and the list
    // is the difference between the two byte arrays.
    const CliResult<LockedFile> read = openGameFile(gamePath, LockedFile::Access::Read);
    if (!read.ok()) {
        return read.error();
    }
    const QByteArray& bytes = read.value().bytes();
    const CliResult<QByteArray> patched =
        toolResult(PatchFiles::patchedGame(patch.value(), patchPath, bytes, gamePath));
    if (!patched.ok()) {
        return patched.error();
    }
    const ChangeList list = listChanges(bytes, patched.value(), padding->padding());
    if (!json->isSet()) {
        printOut(listText(list));
        return {};
    }
    printJson(QJsonObject{
        {QStringLiteral("patch"), patchPath},
        {QStringLiteral("file"), gamePath},
        {QStringLiteral("changes"), changesJson(list.changes, bytes, patched.value())},
        {QStringLiteral("paddingOnly"), changesJson(list.paddingOnly, bytes, patched.value())}});
    return {};
}

}  // namespace

// Settles the format first, then refuses a bad output, then compares the two files and writes.
// Each of these steps can end the command before the patch is written.
CliResult<> runPatchMake(const QStringList& arguments) {
    CommandLine line(QStringLiteral("patch make"),
                     tr("Makes a patch that turns the original game file into the changed one, "
                        "and prints its change list. The output's name chooses the format: .bps "
                        "(checks the file it is applied to) or .ips (for tools that know no "
                        "other format)."));
    line.addArgument(QStringLiteral("ORIGINAL"), tr("The unchanged game file (16 MB edition)."));
    line.addArgument(QStringLiteral("CHANGED"), tr("The changed game file (16 MB edition)."));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        tr("The patch to write: a name ending in .bps or .ips, or - for standard output."),
        QStringLiteral("FILE"));
    line.parser().addOption(output);
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        tr("The patch's format, bps or ips, where the name does not say it (standard output: "
           "bps unless given)."),
        QStringLiteral("FORMAT"));
    line.parser().addOption(formatOption);
    const PaddingOption padding(line);
    line.addQuietOption();
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString out = line.parser().value(output);
    const QStringList inputs = line.positional();
    const bool toStandardOutput = out == QStringLiteral("-");
    const PatchFiles::PatchFormat* named = PatchFiles::formatNamedBy(out);
    // A dash says nothing about the format, so BPS is the default there; otherwise this is null
    // when the name gives no format. A --format below replaces either.
    const PatchFiles::PatchFormat* format =
        toStandardOutput ? &PatchFiles::patchFormat(PatchFiles::Format::Bps) : named;
    if (line.parser().isSet(formatOption)) {
        const QString given = line.parser().value(formatOption);
        // The value is tested as the ending of a made-up name: "ips" becomes "patch.ips". A value
        // such as "x.bps" would give "patch.x.bps", which also ends in a known suffix, so a value
        // with a dot is refused.
        format = PatchFiles::formatNamedBy(QStringLiteral("patch.") + given);
        if (!format || given.contains(QLatin1Char('.'))) {
            return line.usageError(tr("'%1' is neither bps nor ips").arg(terminalSafe(given)));
        }
        // A name that states a format must agree with the option: out.ips with --format bps is a
        // usage error. A name that states none is accepted with the option alone. The comparison
        // is by pointer, so it relies on formatNamedBy giving the same object for the same format.
        if (named && named != format) {
            return line.usageError(tr("'%1' ends in .%2, not .%3, as --format says")
                                       .arg(terminalSafe(out), QLatin1String(named->suffix),
                                            QLatin1String(format->suffix)));
        }
    }
    if (!format) {
        return line.usageError(
            out.isEmpty() ? tr("the patch to write is missing: -o FILE.bps, -o FILE.ips or -o -")
                          : tr("'%1' ends in neither .bps nor .ips").arg(terminalSafe(out)));
    }
    // Checked before the inputs are read, so that an output that would overwrite one of them is
    // refused early.
    if (auto refusal = outputRefusal(out, inputs)) {
        return failureOf({PatchError::Kind::OutputRefused, refusal->path, refusal->reason});
    }
    const CliResult<PatchFiles::Pair> pair =
        toolResult(PatchFiles::compare(inputs.at(0), inputs.at(1)));
    if (!pair.ok()) {
        return pair.error();
    }
    // On success this holds the patch's size in bytes, for the closing message. Writing comes
    // before printing, so a failed write shows no change list.
    const CliResult<qsizetype> written =
        toolResult(PatchFiles::writePatch(out, format->id, pair.value()));
    if (!written.ok()) {
        return written.error();
    }
    // The patch carries every byte; only the list leaves padding out.
    const QString list =
        listText(listChanges(pair.value().unchanged, pair.value().changed, padding.padding()));
    // Text mixed into the patch would damage it for whatever reads the pipe, so the list and the
    // closing message go through printError, and only without --quiet.
    if (toStandardOutput) {
        // Standard output holds the patch alone.
        if (!line.parser().isSet(QStringLiteral("quiet"))) {
            printError(list + tr("Wrote a %1 patch of %2 bytes to standard output.\n")
                                  .arg(QString::fromLatin1(format->name))
                                  .arg(written.value()));
        }
        return {};
    }
    printOut(list);
    printOut(tr("Wrote %1: a %2 patch of %3 bytes.\n")
                 .arg(shownPath(out), QString::fromLatin1(format->name),
                      QString::number(written.value())));
    return {};
}

CliResult<> runPatchApply(const QStringList& arguments) {
    return applyOrList(arguments, false);
}

CliResult<> runPatchChanges(const QStringList& arguments) {
    return applyOrList(arguments, true);
}

CliResult<> runPatchInfo(const QStringList& arguments) {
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
    const CliResult<QByteArray> patch = toolResult(PatchFiles::readPatch(patchPath, kPatchReading));
    if (!patch.ok()) {
        return patch.error();
    }
    const CliResult<PatchFiles::Description> description =
        toolResult(PatchFiles::describe(patch.value(), patchPath));
    if (!description.ok()) {
        return description.error();
    }
    QString text = tr("Patch: %1\n").arg(shownPath(patchPath));
    QJsonObject object{{QStringLiteral("patch"), patchPath},
                       {QStringLiteral("size"), patch.value().size()}};
    // Only a BPS patch has a header, so its presence picks the branch. Both branches fill the text
    // and the JSON object side by side, and one of the two is printed at the end.
    if (const std::optional<Bps::Header>& header = description.value().header) {
        const auto crc = [](quint32 value) {
            // Eight hexadecimal digits, filled with zeros from the left: 0x1a2b gives 00001a2b.
            // Without the fill, a checksum with leading zeros would come out shorter than the
            // others.
            return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
        };
        text += tr("Format: BPS, %1 bytes\nMade for: a file of %2 bytes with checksum %3\n"
                   "Makes: a file of %4 bytes with checksum %5\n")
                    .arg(patch.value().size())
                    .arg(header->sourceSize)
                    .arg(crc(header->sourceCrc))
                    .arg(header->targetSize)
                    .arg(crc(header->targetCrc));
        // Metadata is free text from the patch, so it passes through terminalSafe before it is
        // shown on a terminal. The JSON carries it unchanged, and has the key even when it is
        // empty, while the text then leaves the line out.
        const QString metadata = QString::fromUtf8(header->metadata);
        if (!metadata.isEmpty()) {
            text += tr("Metadata: %1\n").arg(terminalSafe(metadata));
        }
        object.insert(
            QStringLiteral("format"),
            QString::fromLatin1(PatchFiles::patchFormat(description.value().format).name));
        object.insert(QStringLiteral("madeFor"),
                      QJsonObject{{QStringLiteral("size"), qint64(header->sourceSize)},
                                  {QStringLiteral("crc32"), crc(header->sourceCrc)}});
        object.insert(QStringLiteral("makes"),
                      QJsonObject{{QStringLiteral("size"), qint64(header->targetSize)},
                                  {QStringLiteral("crc32"), crc(header->targetCrc)}});
        object.insert(QStringLiteral("metadata"), metadata);
    } else {
        text += tr("Format: IPS, %1 bytes\nChecksums: none, so the patch cannot tell which file it "
                   "was made for; it is applied only to a file of the 16 MB edition.\n")
                    .arg(patch.value().size());
        // An IPS object has no madeFor, makes or metadata keys, so a reader must look at the
        // format first.
        object.insert(
            QStringLiteral("format"),
            QString::fromLatin1(PatchFiles::patchFormat(description.value().format).name));
    }
    if (json.isSet()) {
        printJson(object);
    } else {
        printOut(text);
    }
    return {};
}

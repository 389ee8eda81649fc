/*
 * Lists and renames saved games through the two editions' index files in one folder. Both commands
 * take the folder from the same option and make it absolute, so messages name the real place even
 * for the default of the working folder. The table of editions links the name a user types to the
 * index it stands for, and both commands go through it. Listing looks for the files before reading
 * names; renaming checks its arguments before it writes.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "fields/saved_game_index.h"
#include "gamefile/box_text.h"
#include "gamefile/field_access.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SavegameCommands", text);
}

// Holds a reference, so the index it names must live as long as the table, which lasts for the
// whole run.
struct IndexEdition {
    const char* name;
    const SavedGameIndex& index;
};
// The order here is the order of the list: 16 comes before 8. The names are also what EDITION is
// compared with and what the output shows.
const IndexEdition kEditions[] = {{"16", kIndex16}, {"8", kIndex8}};

QCommandLineOption dirOption() {
    return QCommandLineOption(QStringLiteral("dir"),
                              tr("The game's folder, which holds the index files (default: the "
                                 "working folder)."),
                              QStringLiteral("DIR"), QStringLiteral("."));
}

}  // namespace

CliResult<> runSavegamesList(const QStringList& arguments) {
    CommandLine line(QStringLiteral("savegames list"),
                     tr("Lists the names of the seven saved games of each edition, from "
                        "Gamess16.idx and Gamess8.idx (in any letter case): a line naming the "
                        "folder, then one a line: edition, entry, name. A missing file gives empty "
                        "names; a folder "
                        "that holds neither file is an error."));
    const QCommandLineOption dir = dirOption();
    line.parser().addOption(dir);
    const JsonOption json(line);
    if (auto done = line.parse(arguments, 0, 0)) {
        return *done;
    }
    const QDir folder(QDir(line.parser().value(dir)).absolutePath());
    // Empty names from a folder with no index at all would hide a wrong --dir.
    bool anyIndex = false;
    for (const IndexEdition& edition : kEditions) {
        // A successful result with an empty path means there is no such file. With only
        // Gamess8.idx there, the first round leaves anyIndex false and the second sets it; the 16
        // edition is then listed with empty names.
        const FileResult<QString> found = findSavedGameIndex(folder, edition.index);
        if (!found.ok()) {
            return fileError(found.error());
        }
        anyIndex = anyIndex || !found.value().isEmpty();
    }
    if (!anyIndex) {
        return CliFailure{kFileError,
                          tr("%1 holds neither Gamess16.idx nor Gamess8.idx, the saved games' "
                             "index files; --dir names the game's folder")
                              .arg(shownPath(folder.path()))};
    }
    QString text = tr("Saved games in %1:\n").arg(shownPath(folder.absolutePath()));
    QJsonArray array;
    for (const IndexEdition& edition : kEditions) {
        // Entries count from 1, as the user types them.
        for (int entry = 1; entry <= kSavedGameEntries; ++entry) {
            const FileResult<QString> name = ReadSavedGameName(folder, edition.index, entry);
            if (!name.ok()) {
                return fileError(name.error());
            }
            const QString shown = BoxText::shown(name.value(), kSavedGameNameWidth, BoxKind::Line);
            // The name is filled in last on purpose: arg replaces the lowest marker left in the
            // text, so a name holding "%2" would be altered by a later arg.
            text += QStringLiteral("%1\t%2\t%3\n")
                        .arg(QString::fromLatin1(edition.name))
                        .arg(entry)
                        .arg(shown);
            array.append(QJsonObject{{QStringLiteral("edition"), QString::fromLatin1(edition.name)},
                                     {QStringLiteral("entry"), entry},
                                     {QStringLiteral("name"), shown}});
        }
    }
    if (json.isSet()) {
        printJson(array);
    } else {
        printOut(text);
    }
    return {};
}

CliResult<> runSavegamesRename(const QStringList& arguments) {
    CommandLine line(QStringLiteral("savegames rename"),
                     tr("Renames one saved game, as the saved game renamer saves it: the name "
                        "and zero bytes up to 20 bytes. A missing index file is created, "
                        "but only in a folder that holds a game file."));
    line.addArgument(QStringLiteral("EDITION"), tr("16 or 8."));
    line.addArgument(QStringLiteral("ENTRY"), tr("The saved game, 1 to 7."));
    line.addArgument(QStringLiteral("NAME"), tr("Its new name, at most 20 characters."));
    const QCommandLineOption dir = dirOption();
    line.parser().addOption(dir);
    line.addQuietOption();
    line.addJsonSummaryOption();
    if (auto done = line.parse(arguments, 3, 3)) {
        return *done;
    }
    const QStringList values = line.positional();
    const IndexEdition* edition = nullptr;
    for (const IndexEdition& candidate : kEditions) {
        // The match is exact, so "016" is refused.
        if (values.at(0) == QLatin1String(candidate.name)) {
            edition = &candidate;
        }
    }
    if (!edition) {
        return line.usageError(
            tr("'%1' is not an edition; use 16 or 8").arg(terminalSafe(values.at(0))));
    }
    bool number = false;
    // toInt gives 0 for text that is no number, and the flag tells why. The range check also
    // guards the boxNames lookup further down, which uses entry - 1 as its index.
    const int entry = values.at(1).toInt(&number);
    if (!number || entry < 1 || entry > kSavedGameEntries) {
        return line.usageError(
            tr("'%1' is not an entry; use 1 to %2")
                .arg(terminalSafe(values.at(1)), QString::number(kSavedGameEntries)));
    }
    const QString& name = values.at(2);
    for (QChar character : name) {
        // The check goes by UTF-16 unit and stops at the first one refused, named by at least four
        // hexadecimal digits: a refused é would read U+00e9. A character outside the basic plane
        // is two units, so the message would name its first half.
        if (!BoxText::accepts(character, BoxLines::Single)) {
            return inputError(tr("the name holds U+%1, which a saved game's name cannot hold")
                                  .arg(character.unicode(), 4, 16, QLatin1Char('0')));
        }
    }
    const QString fieldName = BoxText::toField(name, BoxLines::Single);
    // Length is judged on the converted text, the one that is written, against a field of the
    // saved game name's width made just for this check.
    if (auto problem = fieldTextProblem(Field::at({1}, kSavedGameNameWidth), fieldName)) {
        return inputError(*problem);
    }
    const QDir folder(QDir(line.parser().value(dir)).absolutePath());
    // The file the name goes to, as the summary names it: a save creates a missing one.
    const FileResult<QString> index = savedGameIndexToWrite(folder, edition->index);
    if (!index.ok()) {
        return fileError(index.error());
    }
    // The name it replaces, for the summary's change item.
    QString old;
    // The old name must be read before the write replaces it. It is read only when the summary
    // asks for it, so a plain rename does not depend on this read.
    if (line.jsonSummary()) {
        const FileResult<QString> held = ReadSavedGameName(folder, edition->index, entry);
        if (!held.ok()) {
            return fileError(held.error());
        }
        old = BoxText::shown(held.value(), kSavedGameNameWidth, BoxKind::Line);
    }
    if (auto written = WriteSavedGameName(folder, edition->index, entry, fieldName);
        !written.ok()) {
        return fileError(written.error());
    }
    // The last three values go in with one arg call, which fills their markers in a single pass. A
    // name that holds "%4" is therefore printed as typed and not replaced by the folder.
    printOut(tr("Saved game %1 of the %2 MB edition is now \"%3\", in %4.\n")
                 .arg(entry)
                 .arg(QString::fromLatin1(edition->name), name, shownPath(folder.absolutePath())));
    if (line.jsonSummary()) {
        const QString label = savedGameLabel(edition->index, entry);
        // The key joins the window's name and the box's name with a dot. Box names count from 0
        // and entries from 1, so entry 7 takes boxNames[6].
        const QJsonObject change =
            changeItem(QStringLiteral("%1.%2").arg(
                           kSavedGamesWindow, QLatin1String(edition->index.boxNames[entry - 1])),
                       label, savedGameNamePosition(entry).offset(), old, name,
                       QStringLiteral("%1: \"%2\"").arg(label, name));
        printWriteSummary(index.value(), {change}, true, false, false);
    }
    return {};
}

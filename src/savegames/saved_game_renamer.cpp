/*
 * Shows the saved game names held by two index files as two columns of text boxes, and writes the
 * edited names back. The constructor builds the boxes and records each in boxes_ with its index,
 * entry number and label; load fills them from disk and Command2_Click saves them, both by walking
 * that list. load has to come before a save, because it sets folder_, the folder that the names
 * are read from and written to. Edits stay in the boxes until they are saved, so cancelling needs
 * no undo.
 */
#include "savegames/saved_game_renamer.h"

#include "fields/saved_game_index.h"
#include "fields/saved_games_folder.h"
#include "gamefile/partial_write.h"
#include "widgets/field_line_edit.h"
#include "widgets/message_box.h"
#include "widgets/path_display.h"
#include "widgets/twips.h"

#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Positions are in twips. A box starts 120 inside its frame and is 2055 wide in a frame of 2295,
// which leaves 120 on the right as well: the first column's frame spans 120 to 2415 and its boxes
// 240 to 2295.
struct IndexColumn {
    const SavedGameIndex* index;
    const char* frameName;
    const char* frameCaption;
    int frameLeft;
    int boxLeft;
};

const IndexColumn kColumns[] = {
    {&kIndex16, "Frame2", "16Mb Saved Games", 120, 240},
    {&kIndex8, "Frame3", "8Mb Saved Games", 2640, 2760},
};

const QString kInstructions = QStringLiteral(
    "To rename you saved games, just type in new values below, and click 'Save Changes' \n"
    "when you are done.  If you wish to cancel any changes you have made, just click \n"
    "'Cancel' to exit.\n"
    "\n"
    "To use this utility, you must have the Korvane program in the same directory as TC "
    "97/98.  If there are just blank spaces in the boxes below, it probably means that you do "
    "not have this program in your TC 97/98 directory.\n");

}  // namespace

// Only lays out the window and reads no names. The current directory is a starting value for
// folder_ until load puts the resolved folder there.
SavedGameRenamer::SavedGameRenamer(const QString& gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(gameFilePath), folder_(QDir::current()) {
    setObjectName(kSavedGamesWindow);
    setWindowTitle(kSavedGamesCaption);
    setClientSize(twipsSize(6690, 5025));

    addFrame("Frame1", QStringLiteral("Welcome"), 120, 120, 6495, 1935);
    auto* instructions = new QPlainTextEdit(this);
    instructions->setObjectName(QStringLiteral("Text2"));
    instructions->setAccessibleName(tr("Welcome"));
    instructions->setGeometry(twipsRect(240, 360, 6255, 1575));
    // The user may type here, as in any box, but nothing typed is ever stored.
    instructions->setTabChangesFocus(true);
    instructions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The instructions are laid out to fit the box whole, without a scroll bar: with the usual
    // margins and spacing the first line would wrap and the last lines, which explain empty
    // boxes, would be out of sight.
    instructions->document()->setDocumentMargin(2);
    QFont narrower = instructions->font();
    narrower.setLetterSpacing(QFont::PercentageSpacing, 96);
    instructions->setFont(narrower);
    instructions->setPlainText(kInstructions);

    for (const IndexColumn& column : kColumns) {
        addFrame(column.frameName, QString::fromLatin1(column.frameCaption), column.frameLeft, 2160,
                 2295, 2775);
        // Entries count from 1, as the calls that read and write names expect, while boxNames
        // counts from 0.
        for (int entry = 1; entry <= kSavedGameEntries; ++entry) {
            auto* box = new FieldLineEdit(kSavedGameNameWidth, this);
            box->setObjectName(QLatin1String(column.index->boxNames[entry - 1]));
            // Rows are 360 apart and 285 high, so 75 stays free between them. The frame ends at
            // 2160 + 2775 = 4935, which leaves room for seven rows: the seventh starts at 4560 and
            // ends at 4845.
            box->setGeometry(twipsRect(column.boxLeft, 2400 + 360 * (entry - 1), 2055, 285));
            const QString label = savedGameLabel(*column.index, entry);
            box->setAccessibleName(label);
            boxes_.append({column.index, entry, label, box});
        }
    }

    auto* save = new QPushButton(QStringLiteral("&Save Changes"), this);
    save->setObjectName(QStringLiteral("Command2"));
    save->setGeometry(twipsRect(5280, 2760, 1215, 495));
    connect(save, &QPushButton::clicked, this, &SavedGameRenamer::Command2_Click);

    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    cancel->setGeometry(twipsRect(5280, 3840, 1215, 495));
    connect(cancel, &QPushButton::clicked, this, &SavedGameRenamer::Command1_Click);

    // Which folder's saved games these are, in the room below the buttons: the game's rule
    // looks in the folder the editor runs from, which a start from the menu does not choose.
    auto* folderCaption = new QLabel(tr("Saved games in:"), this);
    folderCaption->setObjectName(QStringLiteral("lblFolderCaption"));
    folderCaption->setGeometry(twipsRect(5040, 4440, 1575, 240));
    folderLine_ = new PathLabel(this);
    folderLine_->setObjectName(QStringLiteral("lblFolder"));
    folderLine_->setGeometry(twipsRect(5040, 4680, 1575, 240));

    setCancelButton(cancel);
    // Needs the loop above to have filled boxes_, since first() requires a list that is not empty.
    boxes_.first().box->setFocus();
    setUnreadableHeadline(
        tr("The saved game names could not be read, so this screen was not opened."));
}

void SavedGameRenamer::addFrame(const char* name, const QString& caption, int left, int top,
                                int width, int height) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(twipsRect(left, top, width, height));
    // The caption sits in the frame's top line, so the boxes placed just below it stay clear.
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    // The frame is a sibling of the boxes, not their parent, so it goes to the bottom of the
    // stacking order to keep from covering them.
    frame->lower();
}

// Stops at the first name that cannot be read and returns that error; boxes before it already hold
// their new text.
FileResult<> SavedGameRenamer::load() {
    const FileResult<QDir> folder = savedGamesFolder(QDir::current(), gameFilePath_);
    if (!folder.ok()) {
        return folder.error();
    }
    folder_ = folder.value();
    const QString shown = QDir::toNativeSeparators(folder_.absolutePath());
    folderLine_->setPath(shown);
    folderLine_->setAccessibleName(tr("Saved games in %1").arg(shown));
    for (const NameBox& name : boxes_) {
        FileResult<QString> text = ReadSavedGameName(folder_, *name.index, name.entry);
        if (!text.ok()) {
            return text.error();
        }
        name.box->setFieldText(text.value());
    }
    return {};
}

// Gathers every name to be written before writing the first, so that a failure can be reported
// against the whole list. Names written before a failure stay written.
void SavedGameRenamer::Command2_Click() {
    QList<NameBox> saved;
    for (const SavedGameIndex* index : kSavedGameIndexes) {
        if (nothingToSave(*index)) {
            continue;
        }
        for (const NameBox& name : boxes_) {
            if (name.index == index) {
                saved.append(name);
            }
        }
    }
    // The position matters as well as the name: if the write at i = 3 fails, names 0 to 2 are
    // saved and the rest were not tried.
    for (qsizetype i = 0; i < saved.size(); ++i) {
        const NameBox& name = saved.at(i);
        FileResult<> written =
            WriteSavedGameName(folder_, *name.index, name.entry, name.box->fieldText());
        if (written.ok()) {
            continue;
        }
        QStringList labels;
        for (const NameBox& each : saved) {
            labels.append(each.label);
        }
        const PartialWrite failure = PartialWrite::stoppedAt(
            PartialWrite::Wording::Names, tr("The saved game names could not all be saved."),
            written.error(), labels, i);
        MessageBox::show(this, failure.prompt(), QString(), QMessageBox::Warning);
        // Leaves the dialog open with the typed names still in the boxes; another save starts
        // again from the first name.
        return;
    }
    MessageBox::show(this, QStringLiteral("Changes have been saved!"));
    accept();
}

// True only when the index's boxes are all empty, its file is absent and the folder holds no game
// file. If the file exists, empty boxes are still saved, because clearing a name is a change too.
bool SavedGameRenamer::nothingToSave(const SavedGameIndex& index) const {
    for (const NameBox& name : boxes_) {
        if (name.index == &index && !name.box->fieldText().isEmpty()) {
            return false;
        }
    }
    // A failure to tell is left to the save, which reports it.
    const FileResult<QString> found = findSavedGameIndex(folder_, index);
    const FileResult<bool> game = holdsGameFile(folder_);
    return found.ok() && found.value().isEmpty() && game.ok() && !game.value();
}

void SavedGameRenamer::Command1_Click() {
    reject();
}

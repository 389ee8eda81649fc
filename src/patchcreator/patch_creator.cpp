/*
 * Builds the four-tab window and ties its path boxes, list and buttons to the calls that compare,
 * check and write files. Two optional results carry the state: pair_ feeds the buttons that save a
 * patch, mod or change list, and stack_ those that apply a checked list or save it as a mod.
 * Editing a path box or the apply list drops the result it fed and disables its buttons. So
 * Compare, or a step from the history, has to come before saving, and Check before applying.
 */
#include "patchcreator/patch_creator.h"

#include "fields/step_changes.h"
#include "history/kept_original.h"
#include "mods/mod_file.h"
#include "mods/mod_maker.h"
#include "patchcreator/apply_list_item.h"
#include "patchcreator/fields_part.h"
#include "patchcreator/history_part.h"
#include "patchcreator/mod_details_dialog.h"
#include "patchcreator/patch_error_message.h"
#include "patchformat/patch_error.h"
#include "widgets/message_box.h"
#include "widgets/open_dialog.h"
#include "widgets/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kGameFilter = QStringLiteral("Game files (*.exe *.EXE);;All files (*)");
const QString kApplyFilter = QStringLiteral("Patches and mods (*.bps *.ips *.json);;All files (*)");

// Only regular files, as a pipe or a device could hold the window up or never end.
constexpr PatchFiles::InputRules kReading{PatchFiles::kLargestInput, false};

// What starts each conflict and clash of the Apply part's change list, as its verdict promises.
const QString kProblemMark = QStringLiteral("\u26A0 ");

// Drops the value of an outcome and keeps only its error, so that calls with different value types
// can all end in showOutcome(), where no error means success.
template <typename T>
std::optional<PatchError> errorOf(const Outcome<T>& outcome) {
    return outcome.ok() ? std::nullopt : std::optional(outcome.error());
}

// The object name is separate from the translated caption, so it stays the same in every language.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// Lines are not wrapped here; createApplyTab() turns wrapping on again for its own view. Tab
// leaves the box, as typing a tab into read-only text would be pointless.
QPlainTextEdit* changeView(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTabChangesFocus(true);
    return view;
}

// For text shown to the user. Paths read back from the boxes go through
// QDir::fromNativeSeparators() before they reach PatchFiles.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The local files a drag carries; links to elsewhere are no files to apply.
QStringList localFiles(const QMimeData* data) {
    // Stays empty for a drag of plain text or of web links alone, which both drag handlers take as
    // nothing to accept.
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

}  // namespace

PatchCreator::PatchCreator(const QString& gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(gameFilePath) {
    setObjectName(QStringLiteral("patchcreator"));
    setWindowTitle(tr("Patch Creator"));
    setMinimumSize(640, 440);

    // The Make tab has to be created before the Apply tab, because createApplyTab() also connects
    // to the Make tab's two path boxes. The tab pages are made without a parent and get one from
    // addTab().
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    fieldsTab_ = new FieldsPart(gameFilePath, windowTitle(), this);
    tabs_->addTab(fieldsTab_, tr("&Fields"));
    makeTab_ = createMakeTab();
    tabs_->addTab(makeTab_, tr("&Make a patch"));
    applyTab_ = createApplyTab();
    tabs_->addTab(applyTab_, tr("A&pply a patch"));
    historyTab_ = new HistoryPart(gameFilePath, windowTitle(), this);
    tabs_->addTab(historyTab_, tr("Histor&y"));
    connect(historyTab_, &HistoryPart::stepToMake, this, &PatchCreator::makeOfStep);
    connect(historyTab_, &HistoryPart::patchFromOriginal, this,
            &PatchCreator::makePatchFromOriginal);
    // Setting the text runs applyListChanged(), which touches the widgets of the whole Apply tab,
    // so this can only follow createApplyTab().
    gamePath_->setText(gameFilePath);
    if (const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath)) {
        unchangedPath_->setText(native(original->copyPath));
    }
    // Read afresh each time: the file may have changed since the tab was last shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Connected only after the tabs were added, since adding the first tab to an empty
        // QTabWidget already emits currentChanged.
        if (tabs_->widget(index) == historyTab_) {
            historyTab_->refresh();
        } else if (tabs_->widget(index) == fieldsTab_) {
            fieldsTab_->refresh();
        }
    });

    // Every drop of files reaches the window, wherever it lands: no box takes it as text.
    for (QWidget* widget : findChildren<QWidget*>()) {
        // findChildren() sees only the widgets that exist by now, so this has to follow the
        // creation of the tabs. A widget added later that takes drops by itself would keep them
        // from dropEvent().
        widget->setAcceptDrops(false);
    }
    setAcceptDrops(true);

    QPushButton* close = button("closeButton", tr("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The same route as the button's own connection: Escape and Close both end in reject().
    setCancelButton(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Room for the Fields part's values beside their labels, where the screen has it.
    const QSize roomy(960, 620);
    const QScreen* shown = screen();
    // The screen caps the size first and the minimum has the last word. With 800 x 600 available
    // the window opens at 800 x 600; with 600 x 400 it opens at the minimum of 640 x 440. Without
    // a screen the full 960 x 620 is used.
    resize(shown ? roomy.boundedTo(shown->availableGeometry().size()).expandedTo(minimumSize())
                 : roomy);
    fieldsTab_->setFocus();
}

// Adds a label, a path box and a Browse button as one row of the tab's grid and returns the box,
// which the caller keeps to read the path from.
QLineEdit* PatchCreator::addPathRow(QWidget* tab, int row, const char* name, const QString& caption,
                                    const QString& filter, bool forSaving) {
    // The cast is unchecked: the tab must already have a QGridLayout as its layout, which is why
    // both callers create the grid first.
    auto* grid = static_cast<QGridLayout*>(tab->layout());
    auto* label = new QLabel(caption, tab);
    auto* path = new QLineEdit(tab);
    path->setObjectName(QLatin1String(name));
    label->setBuddy(path);
    auto* browse = new QPushButton(tr("Browse..."), tab);
    // The button is named after its box, so "gamePath" gives "gamePathBrowse".
    browse->setObjectName(QLatin1String(name) + QStringLiteral("Browse"));
    connect(browse, &QPushButton::clicked, this, [this, path, caption, filter, forSaving] {
        // The caption doubles as the dialog's title without its marks: "&Game file:" becomes "Game
        // file".
        const QString title = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
        const QString chosen =
            forSaving ? QFileDialog::getSaveFileName(this, title, path->text(), filter)
                      : QFileDialog::getOpenFileName(this, title, path->text(), filter);
        // An empty result means the user cancelled, and the old path stays. A new one goes through
        // setText(), whose textChanged signal drops the result made from the old path.
        if (!chosen.isEmpty()) {
            path->setText(QDir::toNativeSeparators(chosen));
        }
    });
    grid->addWidget(label, row, 0);
    grid->addWidget(path, row, 1);
    grid->addWidget(browse, row, 2);
    return path;
}

QWidget* PatchCreator::createMakeTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("makeTab"));
    auto* grid = new QGridLayout(tab);
    unchangedPath_ =
        addPathRow(tab, 0, "unchangedPath", tr("&Unchanged game file:"), kGameFilter, false);
    changedPath_ = addPathRow(tab, 1, "changedPath", tr("C&hanged game file:"), kGameFilter, false);
    compare_ = button("compareButton", tr("Compa&re"), tab);
    connect(compare_, &QPushButton::clicked, this, &PatchCreator::compareFiles);
    madeFrom_ = new QLabel(tab);
    madeFrom_->setObjectName(QStringLiteral("madeFrom"));
    madeFrom_->setWordWrap(true);
    // The name of a history step is put into this label, and plain text keeps it from being read
    // as markup.
    madeFrom_->setTextFormat(Qt::PlainText);
    grid->addWidget(madeFrom_, 2, 0, 1, 2);
    grid->addWidget(compare_, 2, 2);

    grid->addWidget(new QLabel(tr("What the patch will change:"), tab), 3, 0, 1, 3);
    madeChanges_ = changeView("madeChanges", tr("What the patch will change"), tab);
    grid->addWidget(madeChanges_, 4, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    saveBps_ = button("saveBps", tr("Save as &BPS..."), tab);
    saveIps_ = button("saveIps", tr("Save as &IPS..."), tab);
    saveMod_ = button("saveMod", tr("Save as Korvane mo&d..."), tab);
    saveList_ = button("saveList", tr("Save change &list..."), tab);
    copyList_ = button("copyList", tr("C&opy change list"), tab);
    // Disabled until setPair() receives a pair. It switches the same five buttons, so a new one
    // that needs the pair belongs in both lists.
    for (QPushButton* action : {saveBps_, saveIps_, saveMod_, saveList_, copyList_}) {
        action->setEnabled(false);
        buttons->addWidget(action);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(saveBps_, &QPushButton::clicked, this, [this] { savePatch(PatchFiles::Format::Bps); });
    connect(saveIps_, &QPushButton::clicked, this, [this] { savePatch(PatchFiles::Format::Ips); });
    connect(saveMod_, &QPushButton::clicked, this, &PatchCreator::saveMod);
    connect(saveList_, &QPushButton::clicked, this, &PatchCreator::saveChangeList);
    // Copies the text of the view, the same text that saveChangeList() writes, including the
    // closing note on padding if there is one.
    connect(copyList_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(madeChanges_->toPlainText()); });
    return tab;
}

QWidget* PatchCreator::createApplyTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("applyTab"));
    auto* grid = new QGridLayout(tab);
    // The Make tab's "mo&d" is hidden while this tab shows, so the letter is free here.
    auto* listLabel = new QLabel(tr("Patches and mo&ds, applied in this order:"), tab);
    patchList_ = new QListWidget(tab);
    patchList_->setObjectName(QStringLiteral("patchList"));
    patchList_->setAccessibleName(tr("Patches and mods, applied in this order"));
    // Each row names its file on lines of its own (a mod's name, author and description).
    patchList_->setWordWrap(true);
    patchList_->setAlternatingRowColors(true);
    listLabel->setBuddy(patchList_);
    auto* add = button("addButton", tr("Add f&iles..."), tab);
    remove_ = button("removeButton", tr("R&emove"), tab);
    moveUp_ = button("moveUpButton", tr("Mo&ve up"), tab);
    moveDown_ = button("moveDownButton", tr("Move do&wn"), tab);
    auto* listButtons = new QVBoxLayout;
    for (QPushButton* action : {add, remove_, moveUp_, moveDown_}) {
        listButtons->addWidget(action);
    }
    listButtons->addStretch();
    grid->addWidget(listLabel, 0, 0, 1, 3);
    grid->addWidget(patchList_, 1, 0, 1, 2);
    grid->addLayout(listButtons, 1, 2);
    connect(add, &QPushButton::clicked, this, &PatchCreator::chooseApplyFiles);
    connect(remove_, &QPushButton::clicked, this, [this] {
        // Deleting a QListWidgetItem also takes it out of its list, and deleting the null pointer
        // of a list without a current item does nothing.
        delete patchList_->currentItem();
        applyListChanged();
    });
    connect(moveUp_, &QPushButton::clicked, this, [this] { moveApplyItem(-1); });
    connect(moveDown_, &QPushButton::clicked, this, [this] { moveApplyItem(1); });
    // Selecting another row only changes which buttons make sense, so it runs updateListButtons()
    // and not applyListChanged(), which would throw the check away.
    connect(patchList_, &QListWidget::currentRowChanged, this, &PatchCreator::updateListButtons);

    gamePath_ = addPathRow(tab, 2, "gamePath", tr("&Game file:"), kGameFilter, false);
    QPushButton* checkButton = button("checkButton", tr("Chec&k"), tab);
    connect(checkButton, &QPushButton::clicked, this, &PatchCreator::checkPatch);
    grid->addWidget(checkButton, 3, 2);

    verdict_ = new QLabel(tab);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    // It names files, whose names are never to be read as markup.
    verdict_->setTextFormat(Qt::PlainText);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    grid->addWidget(verdict_, 4, 0, 1, 3);
    patchChanges_ = changeView("patchChanges", tr("What applying the patch changes"), tab);
    // A conflict or a clash names both values and both mods: wrapped, it is read whole.
    patchChanges_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    grid->addWidget(patchChanges_, 5, 0, 1, 3);

    // The Make tab's "C&opy change list" is hidden while this tab shows, so the letter is free.
    saveCheckedMod_ = button("saveCheckedMod", tr("Save as m&od..."), tab);
    saveCheckedMod_->setAccessibleDescription(
        tr("Saves the checked patch as a Korvane mod: its changes to this game file, named by "
           "field"));
    // Enabled by checkPatch() only when the check reports onePatch, while Apply depends on whether
    // there are changes.
    saveCheckedMod_->setEnabled(false);
    connect(saveCheckedMod_, &QPushButton::clicked, this, &PatchCreator::saveCheckedPatchAsMod);
    apply_ = button("applyButton", tr("&Apply patch"), tab);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &PatchCreator::applyPatch);
    auto* applyButtons = new QHBoxLayout;
    applyButtons->addStretch();
    applyButtons->addWidget(saveCheckedMod_);
    applyButtons->addWidget(apply_);
    grid->addLayout(applyButtons, 6, 0, 1, 3);

    // The path is part of what was checked, so typing in this box, browsing or setting its text
    // from code drops the check.
    connect(gamePath_, &QLineEdit::textChanged, this, [this] { applyListChanged(); });
    for (QLineEdit* path : {unchangedPath_, changedPath_}) {
        // textChanged is emitted for setText() and clear() as well as for typing. Code that fills
        // these boxes must do so before it sets a pair, or the pair is lost again.
        connect(path, &QLineEdit::textChanged, this, [this] { setPair(std::nullopt); });
    }
    // Puts the tab into its unchecked state. It has to come last, as it uses the verdict, the
    // change view and both action buttons created above.
    applyListChanged();
    return tab;
}

// Appends the files in the order given, without looking for duplicates: a path added twice gets
// two rows. The last one added becomes the current row, ready to be moved.
void PatchCreator::addToApplyList(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    for (const QString& path : paths) {
        patchList_->addItem(applyListItem(path));
    }
    patchList_->setCurrentRow(patchList_->count() - 1);
    applyListChanged();
}

void PatchCreator::chooseApplyFiles() {
    // Cancelling needs no test here if the dialog gives no paths, because addToApplyList() returns
    // at once for an empty list and so keeps the last check.
    addToApplyList(OpenDialog::ask(this, tr("Add patches and mods"), kApplyFilter));
}

// Moves the current row by step, -1 for up and 1 for down. The order matters to the result, since
// the file lower in the list wins a clash, so a move drops the check.
void PatchCreator::moveApplyItem(int step) {
    const int row = patchList_->currentRow();
    const int to = row + step;
    // Covers a list without a current row (-1) and moves past either end, which leave the list and
    // the check alone.
    if (row < 0 || to < 0 || to >= patchList_->count()) {
        return;
    }
    // The item is taken out before it is put back, so the target index counts the list without it.
    // Moving A down in A, B, C takes it from row 0, leaving B, C, and inserts it at row 1: B, A,
    // C.
    patchList_->insertItem(to, patchList_->takeItem(row));
    patchList_->setCurrentRow(to);
    applyListChanged();
}

void PatchCreator::updateListButtons() {
    // The row is -1 when nothing is current, which disables all three buttons. In a list of three,
    // row 0 can only move down and row 2 only up.
    const int row = patchList_->currentRow();
    remove_->setEnabled(row >= 0);
    moveUp_->setEnabled(row > 0);
    moveDown_->setEnabled(row >= 0 && row < patchList_->count() - 1);
}

// Any change of the list or the game file makes the last check worthless.
void PatchCreator::applyListChanged() {
    updateListButtons();
    // Both action buttons go off together with the check they depend on. The verdict and change
    // list are cleared too, so that no text describes an outdated check.
    stack_.reset();
    apply_->setEnabled(false);
    saveCheckedMod_->setEnabled(false);
    verdict_->clear();
    patchChanges_->clear();
}

QStringList PatchCreator::applyPaths() const {
    QStringList paths;
    for (int row = 0; row < patchList_->count(); ++row) {
        // The path comes from the item's user data, not from its text, which shows other details
        // of the file. Row order is the order of application.
        paths.append(patchList_->item(row)->data(Qt::UserRole).toString());
    }
    return paths;
}

void PatchCreator::dragEnterEvent(QDragEnterEvent* event) {
    // Without an accepted enter event Qt delivers no drop, so a drag with no local file is refused
    // as soon as it reaches the window.
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void PatchCreator::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // One mod dropped while the Fields part shows is shown in its table, not applied.
    if (tabs_->currentWidget() == fieldsTab_ && paths.size() == 1 &&
        paths.first().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) {
        // Needs the Fields tab in front, exactly one file and a .json ending in any case. Two
        // .json files, or a single .bps, go to the apply list instead.
        fieldsTab_->openMod(paths.first());
        return;
    }
    tabs_->setCurrentWidget(applyTab_);
    addToApplyList(paths);
}

// Reads both files afresh from the boxes and turns them into the pair that the save buttons use. A
// failure is shown in a message box and leaves the current pair as it was.
void PatchCreator::compareFiles() {
    const Outcome<PatchFiles::Pair> compared =
        PatchFiles::compare(QDir::fromNativeSeparators(unchangedPath_->text()),
                            QDir::fromNativeSeparators(changedPath_->text()));
    if (!compared.ok()) {
        MessageBox::show(this, patchErrorMessage(compared.error()), QString(),
                         QMessageBox::Warning);
        return;
    }
    setPair(compared.value());
}

// The one place where pair_ changes, so that the change list and the five buttons always match it.
// Without a pair the list is emptied and the buttons are disabled.
void PatchCreator::setPair(std::optional<PatchFiles::Pair> pair) {
    pair_ = std::move(pair);
    // Any new pair loses the note on its origin; makeOfStep() therefore writes its note after this
    // call.
    madeFrom_->clear();
    QString listed;
    if (pair_) {
        listed = changeListText(pair_->changes);
        // Fields that differ only in padding are not in the list above, so their number is told in
        // a line of its own when the summary has any text.
        const QString padding = paddingSummary(pair_->paddingOnly.size(), PaddingNote::Window);
        if (!padding.isEmpty()) {
            listed += padding + u'\n';
        }
    }
    madeChanges_->setPlainText(listed);
    for (QPushButton* action : {saveBps_, saveIps_, saveMod_, saveList_, copyList_}) {
        action->setEnabled(pair_.has_value());
    }
}

void PatchCreator::makeOfStep(const QByteArray& before, const QByteArray& after,
                              const QString& name) {
    // The boxes name no file of the pair, which is made in memory.
    unchangedPath_->clear();
    // Clearing a filled box emits textChanged, which resets the pair. Done after setPair() below,
    // it would throw away the pair just made.
    changedPath_->clear();
    // These paths travel with the pair and are handed to writeOutput() as its inputs when a mod or
    // change list is saved. They stand for the files the step belongs to: the game file and, if
    // there is one, its kept original.
    QStringList inputs{gameFilePath_};
    if (const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_)) {
        inputs.append(original->copyPath);
    }
    setPair(PatchFiles::pairOf(before, after, inputs));
    // Has to follow setPair(), which clears this label.
    madeFrom_->setText(tr("Made from %1: the game file before and after it.").arg(name));
    tabs_->setCurrentWidget(makeTab_);
    saveBps_->setFocus();
}

// Writes the current pair as a patch in the given format. The format's own name and suffix fill
// the dialog's title, its filter and the suffix passed to it, so a further format needs no text
// here.
void PatchCreator::savePatch(PatchFiles::Format format) {
    if (!pair_) {
        return;
    }
    const PatchFiles::PatchFormat& chosen = PatchFiles::patchFormat(format);
    const QString name = QString::fromLatin1(chosen.name);
    const QString suffix = QString::fromLatin1(chosen.suffix);
    const QString path = SaveDialog::ask(this, tr("Save as %1").arg(name),
                                         tr("%1 patches (*.%2)").arg(name, suffix), suffix);
    // An empty path means the user cancelled, which ends without a message.
    if (!path.isEmpty()) {
        showOutcome(errorOf(PatchFiles::writePatch(path, format, *pair_)),
                    tr("The patch has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

void PatchCreator::saveMod() {
    if (pair_) {
        saveModOf(pair_->unchanged, pair_->changed, pair_->paths);
    }
}

void PatchCreator::saveCheckedPatchAsMod() {
    // A stack of several files is turned away here, as it is by the disabled button.
    if (stack_ && stack_->onePatch) {
        // A copy: the dialogs it opens run events, which may drop the check.
        const PatchFiles::Check check = stack_->check;
        // The files of the list and the game file are all passed as inputs, so that the mod is not
        // written over one of them.
        saveModOf(check.original, check.patched,
                  applyPaths() << QDir::fromNativeSeparators(gamePath_->text()));
    }
}

// Works in four steps: ask for the details, ask for the path, make the mod in memory, write it.
// Cancelling either dialog or failing to make the mod ends before anything is written to the
// chosen path.
void PatchCreator::saveModOf(const QByteArray& unchanged, const QByteArray& changed,
                             const QStringList& inputs) {
    const std::optional<Mods::ModInfo> info = ModDetailsDialog::ask(this);
    if (!info) {
        return;
    }
    const QString path = SaveDialog::ask(this, tr("Save as Korvane mod"),
                                         tr("Korvane mods (*.json)"), QStringLiteral("json"));
    if (path.isEmpty()) {
        return;
    }
    // Padding::Leave keeps fields that differ only in their padding out of the mod. They come back
    // in leftOut, so the user can be told which ones are missing.
    const Result<Mods::PairMod, Mods::ModError> made =
        Mods::modOfPair(unchanged, changed, *info, Padding::Leave);
    if (!made.ok()) {
        MessageBox::show(this,
                         tr("%1 was not written: the mod could not be made: %2.")
                             .arg(native(path), made.error().lines().join(u'\n')),
                         QString(), QMessageBox::Warning);
        return;
    }
    // Prepared before the write, but showOutcome() shows it only if the write succeeds.
    QString saved = tr("The mod has been saved to %1.").arg(native(path));
    if (const QList<const CatalogueField*>& leftOut = made.value().leftOut; !leftOut.isEmpty()) {
        QStringList names;
        for (const CatalogueField* field : leftOut) {
            // Screen and label together, as in "Screen / Label", since a label alone may not tell
            // which screen it belongs to.
            names.append(QStringLiteral("%1 / %2").arg(field->screenTitle, field->label));
        }
        saved += u'\n' + paddingSummary(leftOut.size(), PaddingNote::Window) + u'\n' +
                 tr("Left out: %1.").arg(names.join(QStringLiteral(", ")));
    }
    showOutcome(errorOf(PatchFiles::writeOutput(path, Mods::writeMod(made.value().mod), inputs)),
                saved);
}

void PatchCreator::saveChangeList() {
    if (!pair_) {
        return;
    }
    const QString path = SaveDialog::ask(this, tr("Save change list"), tr("Text files (*.txt)"),
                                         QStringLiteral("txt"));
    if (!path.isEmpty()) {
        // Saves the list as shown, encoded as UTF-8. The pair's paths go along as inputs, so that
        // the text does not replace one of the compared files.
        showOutcome(
            errorOf(
                PatchFiles::writeOutput(path, madeChanges_->toPlainText().toUtf8(), pair_->paths)),
            tr("The change list has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

// Checks the whole list against the game file and shows what applying it would do, without
// writing. The old result is dropped first, so each early return leaves both action buttons
// disabled and only the verdict to read.
void PatchCreator::checkPatch() {
    stack_.reset();
    patchChanges_->clear();
    apply_->setEnabled(false);
    saveCheckedMod_->setEnabled(false);
    if (patchList_->count() == 0) {
        verdict_->setText(tr("Add the patches and mods to apply to the list first."));
        return;
    }
    // kReading limits what is read to regular files up to the largest input size.
    const Outcome<PatchFiles::StackCheck> checked = PatchFiles::checkStack(
        applyPaths(), QDir::fromNativeSeparators(gamePath_->text()), kReading);
    if (!checked.ok()) {
        verdict_->setText(stackFailureMessage(checked.error()));
        return;
    }
    // Stored before showCheck(), which reads the lines from stack_ without testing that it is set.
    stack_ = checked.value();
    verdict_->setText(PatchFiles::stackVerdict(*stack_));
    showCheck();
    // A check without changes leaves nothing to apply, so the button stays off even though the
    // check itself succeeded.
    apply_->setEnabled(!stack_->check.changes.isEmpty());
    saveCheckedMod_->setEnabled(stack_->onePatch);
}

// The check's lines, each conflict and clash marked and in bold, as the verdict promises.
void PatchCreator::showCheck() {
    patchChanges_->clear();
    QTextCursor cursor(patchChanges_->document());
    QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat marked = plain;
    marked.setFontWeight(QFont::Bold);
    // problemLines holds indexes into lines, counted from 0. If it contains 2, the third line gets
    // the mark and bold type, and the others are inserted in the plain format, which also ends the
    // bold after a marked line.
    for (qsizetype line = 0; line < stack_->lines.size(); ++line) {
        const bool problem = stack_->problemLines.contains(line);
        cursor.insertText((problem ? kProblemMark : QString()) + stack_->lines.at(line) + u'\n',
                          problem ? marked : plain);
    }
    // Inserting through a separate cursor can leave the view further down; the reader should start
    // at the first line.
    patchChanges_->moveCursor(QTextCursor::Start);
}

// Applies the checked list as one change. The user is asked first about conflicts, then, if no
// copy of the original can be kept, about going on without one. Declining either ends before the
// patch is applied and keeps the check, so Apply can be pressed again.
void PatchCreator::applyPatch() {
    if (!stack_) {
        return;
    }
    // Still the path that was checked, because any edit of the box would have reset stack_.
    const QString game = QDir::fromNativeSeparators(gamePath_->text());
    // The question is asked only when the check needs force; otherwise the second half of the
    // condition is not evaluated.
    if (stack_->needsForce() &&
        !MessageBox::ask(this,
                         tr("Not everything fits %1: the change list marks each conflict and "
                            "clash.\n\nWrite over them? Where two files change the same thing, "
                            "the one lower in the list wins.")
                             .arg(native(game)),
                         QString(), QMessageBox::Warning)) {
        return;
    }
    std::optional<PatchError> failed;
    {
        // One opening, one read and one lock from the copy kept to the last byte written.
        Outcome<GameChange> opened = PatchFiles::openCheckedGame(game);
        // If the file cannot be opened, the rest of the block is skipped and this error is the one
        // shown at the end.
        failed = errorOf(opened);
        if (opened.ok()) {
            // The first change Korvane makes to a file keeps it as it was, as the file selection
            // does, from the very bytes the patch is applied to.
            if (const auto kept = opened.value().keepOriginal();
                !kept.ok() &&
                !MessageBox::ask(this,
                                 tr("Korvane could not keep a copy of this game file as it is "
                                    "now, so it could not put it back later.\n\nFile: %1\n"
                                    "Reason: %2\n\nApply the patch without a copy?")
                                     .arg(native(game), kept.error().reason),
                                 QString(), QMessageBox::Warning)) {
                return;
            }
            // What the history will tell about this step. With the names "a" and "b" the text
            // reads "Patch Creator: applied a, b", and the changes are worked out from the checked
            // bytes before and after, with the source of each.
            StepCause cause;
            cause.cause =
                tr("%1: applied %2").arg(windowTitle(), stack_->names.join(QStringLiteral(", ")));
            cause.changes =
                stepChanges(stack_->check.original, stack_->check.patched, stack_->sourceByKey);
            failed = errorOf(PatchFiles::apply(opened.value(), stack_->check, cause));
        }
    }
    // Read before the reset below, since the messages still depend on it.
    const bool onePatch = stack_->onePatch;
    // Dropped whether or not the change succeeded: the check describes the file as it was before
    // this attempt, so another needs a new check.
    stack_.reset();
    apply_->setEnabled(false);
    saveCheckedMod_->setEnabled(false);
    if (!failed) {
        verdict_->setText(
            onePatch ? tr("The patch has been applied to %1.").arg(native(game))
                     : tr("The files of the list have been applied to %1.").arg(native(game)));
    }
    showOutcome(failed, onePatch ? tr("The patch has been applied to the game file.")
                                 : tr("The files of the list have been applied to the game file."));
}

void PatchCreator::makePatchFromOriginal() {
    // Looked up again rather than remembered, as the copy may have gone since the history was
    // shown. In that case refreshing the history is all that is done.
    const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_);
    if (!original) {
        historyTab_->refresh();
        return;
    }
    unchangedPath_->setText(native(original->copyPath));
    // A path the user has already entered is kept; only an empty box gets the main menu's game
    // file.
    if (changedPath_->text().isEmpty()) {
        changedPath_->setText(native(gameFilePath_));
    }
    tabs_->setCurrentWidget(makeTab_);
    // The boxes are filled but nothing is compared yet, so the focus goes to the button that comes
    // next.
    compare_->setFocus();
}

// The common end of saving and applying: no error shows the success text, an error shows its own
// message as a warning and the success text is not used.
void PatchCreator::showOutcome(const std::optional<PatchError>& error, const QString& success) {
    if (!error) {
        MessageBox::show(this, success);
    } else {
        MessageBox::show(this, patchErrorMessage(*error), QString(), QMessageBox::Warning);
    }
}

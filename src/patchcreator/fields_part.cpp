/*
 * Builds the widget that lists the game file's fields and keeps it in step with the file, its
 * history and an opened mod. refresh reads the file into game_ and the kept original into
 * originalBytes_, gives the model its new rows, then brings the source filter, the mod column and
 * the buttons up to date from them. The table shows filter_, not model_, so a row taken from the
 * table goes through mapToSource before the model is asked about it. Typed edits stay in the model
 * until save writes them. An empty game_ means nothing was read and disables each button except
 * the one that opens a mod.
 */
#include "patchcreator/fields_part.h"

#include "fields/value_sources.h"
#include "history/game_history.h"
#include "mods/field_table.h"
#include "mods/mod_file.h"
#include "patchcreator/creator_settings.h"
#include "patchcreator/field_edit_delegate.h"
#include "patchcreator/field_filter.h"
#include "patchcreator/field_table_model.h"
#include "patchcreator/field_table_view.h"
#include "patchcreator/mod_preview.h"
#include "patchcreator/patch_error_message.h"
#include "patchfiles/file_input.h"
#include "widgets/message_box.h"
#include "widgets/open_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// Only regular files, as a pipe or a device could hold the window up or never end.
constexpr PatchFiles::InputRules kReading{PatchFiles::kLargestInput, false};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString failureText(const FileError& error) {
    return FieldsPart::tr("File: %1\nReason: %2").arg(native(error.path), error.reason);
}

// The ampersand in a caption marks the shortcut letter and has no place in what a screen reader
// says, so the accessible name goes without it: "Re&vert to original" is announced as "Revert to
// original".
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    made->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return made;
}

// Each column as wide as its longest text, up to widest. Only the longest text of a column is
// measured, in bold as an edited row shows it: measuring every cell of every row
// (resizeColumnsToContents) took four times as long as the rest of the part's opening.
void fitColumns(QTableView* table, const QAbstractItemModel* model, int widest) {
    QFont bold = table->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The delegate's room on each side of a cell's text, and the grid line.
    const int margin =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Length is counted in characters, not pixels. A column without any text leaves this
        // empty, and its width then comes from the header or the bare margin.
        QString longest;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            if (text.size() > longest.size()) {
                longest = text;
            }
        }
        // The wider of header and text wins, then widest caps it. With a focus margin of 2 the
        // margin is 2 * (2 + 1) + 1 = 7, so a header of 60 pixels and a text of 90 give 97, while
        // a text of 900 under a limit of 224 gives 224.
        const int width = std::max(table->horizontalHeader()->sectionSizeHint(column),
                                   metrics.horizontalAdvance(longest) + margin);
        table->setColumnWidth(column, std::min(width, widest));
    }
}

}  // namespace

// filter_ and delegate_ are built from model_, so model_ has to be declared before them in the
// class: members are initialised in the order of declaration, not in the order written here. The
// body then creates the widgets, connects them and fills them through refresh, in that order.
FieldsPart::FieldsPart(QString gameFilePath, QString windowTitle, QWidget* parent)
    : QWidget(parent),
      gameFilePath_(std::move(gameFilePath)),
      windowTitle_(std::move(windowTitle)),
      model_(new FieldTableModel(this)),
      filter_(new FieldFilter(model_, this)),
      delegate_(new FieldEditDelegate(model_, this)) {
    setObjectName(QStringLiteral("fieldsTab"));
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("fieldsInfo"));
    info_->setWordWrap(true);
    // It names files, whose names are never to be read as markup.
    info_->setTextFormat(Qt::PlainText);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(info_);

    auto* filters = new QGridLayout;
    auto* searchLabel = new QLabel(tr("Searc&h:"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("fieldSearch"));
    search_->setAccessibleName(tr("Search labels, keys and values"));
    search_->setPlaceholderText(tr("Labels, keys and values (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);
    changedOnly_ = new QCheckBox(tr("Changed since the &original"), this);
    changedOnly_->setObjectName(QStringLiteral("changedOnly"));
    changedOnly_->setAccessibleName(tr("Changed since the original"));
    auto* setByLabel = new QLabel(tr("Set &by:"), this);
    setBy_ = new QComboBox(this);
    setBy_->setObjectName(QStringLiteral("setByFilter"));
    setBy_->setAccessibleName(tr("Set by"));
    setBy_->view()->setAccessibleName(tr("Set by"));
    setBy_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setByLabel->setBuddy(setBy_);
    auto* screenLabel = new QLabel(tr("Scree&n:"), this);
    screen_ = new QComboBox(this);
    screen_->setObjectName(QStringLiteral("screenFilter"));
    screen_->setAccessibleName(tr("Screen"));
    screen_->view()->setAccessibleName(tr("Screen"));
    screen_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    screenLabel->setBuddy(screen_);
    screen_->addItem(tr("Every screen"), QString());
    for (const CatalogueField& field : fieldCatalogue()) {
        // Adds a screen the first time one of its fields turns up, so the list follows the
        // catalogue's order without repeats: fields on screens A, A, B give A and B after the
        // entry for every screen.
        if (screen_->findData(field.screen) < 0) {
            screen_->addItem(field.screenTitle, field.screen);
        }
    }
    filters->addWidget(searchLabel, 0, 0);
    filters->addWidget(search_, 0, 1, 1, 4);
    filters->addWidget(changedOnly_, 1, 0, 1, 2);
    filters->addWidget(setByLabel, 1, 2);
    filters->addWidget(setBy_, 1, 3);
    filters->addWidget(screenLabel, 1, 4);
    filters->addWidget(screen_, 1, 5);
    filters->setColumnStretch(1, 1);
    layout->addLayout(filters);

    auto* tableLabel = new QLabel(tr("Fie&lds:"), this);
    table_ = new FieldTableView(this);
    table_->setObjectName(QStringLiteral("fieldTable"));
    table_->setAccessibleName(tr("Fields"));
    // From here on the table's row numbers are the filter's. With a filter set, row 0 of the table
    // can be row 40 of model_, so the two must not be mixed.
    table_->setModel(filter_);
    table_->setItemDelegate(delegate_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed starts an edit on the current cell, whichever column that is in, which is why
    // eventFilter first moves the current cell to the column that holds the value now.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Tab moves on to the next widget rather than the next cell, so the table does not hold the
    // keyboard focus.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // One height for every row, the font's plus 8 pixels, so that no row has to be measured by its
    // contents.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setStretchLastSection(true);
    tableLabel->setBuddy(table_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("fieldCount"));
    count_->setTextFormat(Qt::PlainText);
    auto* tableTitle = new QHBoxLayout;
    tableTitle->addWidget(tableLabel);
    tableTitle->addStretch();
    tableTitle->addWidget(count_);
    layout->addLayout(tableTitle);
    layout->addWidget(table_, 1);

    modInfo_ = new QLabel(this);
    modInfo_->setObjectName(QStringLiteral("modInfo"));
    modInfo_->setWordWrap(true);
    modInfo_->setTextFormat(Qt::PlainText);
    modInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(modInfo_);

    save_ = button("fieldsSave", tr("&Save"), this);
    revert_ = button("revertToOriginal", tr("Re&vert to original"), this);
    saveAsMod_ = button("saveSelectedAsMod", tr("Sav&e selected as mod..."), this);
    openMod_ = button("openMod", tr("Open mo&d..."), this);
    applyMod_ = button("applyMod", tr("&Apply mod"), this);
    applyWithout_ = button("applyWithoutConflicts", tr("Apply &without conflicts"), this);
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* action : {save_, revert_, saveAsMod_}) {
        editButtons->addWidget(action);
    }
    editButtons->addStretch();
    layout->addLayout(editButtons);
    auto* modButtons = new QHBoxLayout;
    for (QPushButton* action : {openMod_, applyMod_, applyWithout_}) {
        modButtons->addWidget(action);
    }
    modButtons->addStretch();
    layout->addLayout(modButtons);

    connect(search_, &QLineEdit::textChanged, filter_, &FieldFilter::setSearch);
    connect(changedOnly_, &QCheckBox::toggled, filter_, &FieldFilter::setChangedOnly);
    connect(setBy_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setSetBy(setBy_->currentData().toString()); });
    connect(screen_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setScreen(screen_->currentData().toString()); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    // The key works only while the focus is in this part or one of its children, which leaves it
    // free for other uses elsewhere in the window. The save key below is bound the same way.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] {
        // The key leaves an edit still being typed open: it is saved with the rest, or, refused,
        // nothing is saved until it is put right.
        if (!finishEditing()) {
            return;
        }
        // The shortcut does not go through the button, so it has to ask whether saving is possible
        // now. finishEditing comes first because an edit it stores can be what enables the button,
        // by way of dataChanged and updateButtons.
        if (save_->isEnabled()) {
            save();
        }
    });
    connect(save_, &QPushButton::clicked, this, &FieldsPart::save);
    connect(revert_, &QPushButton::clicked, this, &FieldsPart::revertToOriginal);
    connect(saveAsMod_, &QPushButton::clicked, this, &FieldsPart::saveSelectedAsMod);
    connect(openMod_, &QPushButton::clicked, this, &FieldsPart::chooseMod);
    connect(applyMod_, &QPushButton::clicked, this, &FieldsPart::applyMod);
    connect(applyWithout_, &QPushButton::clicked, this, &FieldsPart::applyModWithoutConflicts);
    connect(model_, &QAbstractItemModel::dataChanged, this, &FieldsPart::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &FieldsPart::updateButtons);
    // setModel gives the view a new selection model, so this connection has to come after it, and
    // would have to be made again if the table were ever given another model.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FieldsPart::updateButtons);
    // A change of filter shows up as rows inserted into or removed from the proxy, so the count
    // listens to filter_ and not to model_, whose rows stay the same meanwhile.
    for (const auto shownChanged :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(filter_, shownChanged, this, &FieldsPart::updateCount);
    }
    connect(filter_, &QAbstractItemModel::modelReset, this, &FieldsPart::updateCount);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &FieldsPart::updateCount);

    // refresh writes to the labels, the combo box, the table and the buttons, so all of them must
    // exist by now. It also has to run before fitColumns, which would otherwise find no rows to
    // measure.
    refresh();
    // A long text (the credits) would push the other columns out of sight: its cell is cut,
    // and its tooltip shows it whole.
    const int widest = table_->fontMetrics().averageCharWidth() * 32;
    fitColumns(table_, model_, widest);
    // No mod is open yet, so this column has no texts to be measured by. It gets the full limit,
    // ready for the values a mod will bring.
    table_->setColumnWidth(FieldTableModel::kWithMod, widest);
    table_->installEventFilter(this);
}

// indexWidget gives the editor open on the current cell, or null when there is none, which counts
// as finished. With an editor open, the delegate's answer decides, so a caller that gets false
// should not go on to save.
bool FieldsPart::finishEditing() {
    QWidget* editor = table_->indexWidget(table_->currentIndex());
    return !editor || delegate_->finish(editor);
}

// Counts the edits the model holds. Where an editor may still be open, call finishEditing first so
// that its value is among them.
bool FieldsPart::hasUnsavedEdits() const {
    return !model_->pendingRows().isEmpty();
}

bool FieldsPart::eventFilter(QObject* watched, QEvent* event) {
    // Typing on a row, or F2, edits its value now, whichever of its cells is current.
    // (Not while an editor has the focus: a key it leaves goes on to the table.)
    if (watched == table_ && event->type() == QEvent::KeyPress && table_->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = table_->currentIndex();
        // Shift is let through, so a capital letter starts an edit as a small one does. Ctrl and
        // Alt are not, as they belong to shortcuts, and a key without printable text, such as an
        // arrow or Escape, leaves the current cell where it is.
        const bool edits = key->key() == Qt::Key_F2 ||
                           (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                            !key->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier));
        if (edits && current.isValid() && current.column() != FieldTableModel::kNow) {
            // NoUpdate moves the current cell and leaves the selection alone; otherwise typing on
            // one of several selected rows could lose the others. The key itself is not consumed:
            // the base class returns false, and the table goes on to open its editor on the new
            // cell.
            table_->selectionModel()->setCurrentIndex(
                current.siblingAtColumn(FieldTableModel::kNow), QItemSelectionModel::NoUpdate);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs at the start and after each attempt to write, whatever came of it. Trouble with the history
// or the saved games' names takes away only what depends on them: it is collected in problems and
// shown in place of the file's path, while the table is still filled.
void FieldsPart::refresh() {
    const Outcome<QByteArray> read = PatchFiles::readGameFile(gameFilePath_);
    // This way out needs an earlier successful read. When the very first read fails, game_ is
    // still empty, so the code goes on and ends with an empty table and the reason above it.
    if (!read.ok() && !game_.isEmpty()) {
        // A file unreadable for now (a failed save, a drive gone) costs no edit: the table stays
        // as last read, and Save tries again.
        info_->setText(patchErrorMessage(read.error()));
        updateButtons();
        return;
    }
    QStringList problems;
    // Both are emptied before anything is read again, so that an original from an earlier read is
    // not offered for reverting once the history no longer gives one.
    game_.clear();
    originalBytes_.clear();
    Mods::FieldTableInput input;
    if (!read.ok()) {
        problems.append(patchErrorMessage(read.error()));
    } else {
        game_ = read.value();
    }
    input.game = game_;
    std::optional<GameHistory> history;
    if (FileResult<GameHistory> kept = GameHistory::readFrom(gameFilePath_, 0); kept.ok()) {
        history = std::move(kept.value());
        input.sources = valueSources(*history);
        if (history->original()) {
            originalBytes_ = history->originalBytes();
            // This is a view, not a copy: originalBytes_ must stay unchanged until fieldTable has
            // read it below.
            input.original = QByteArrayView(originalBytes_);
        }
    } else {
        problems.append(tr("The history of %1 cannot be read, so the original's values and "
                           "where each value came from are not shown.\n%2")
                            .arg(native(gameFilePath_), failureText(kept.error())));
    }
    if (const FileResult<QHash<QString, QString>> names =
            Mods::savedGameNames(QFileInfo(gameFilePath_).dir());
        names.ok()) {
        input.savedGameNames = names.value();
    } else {
        problems.append(
            tr("The saved games' names cannot be read.\n%1").arg(failureText(names.error())));
    }
    // Resetting the rows loses the table's selection and current cell, so they are noted
    // beforehand, by field key and not by row number, since the filter may show other rows
    // afterwards.
    const QStringList selected = selectedKeys();
    const QModelIndex current = table_->currentIndex();
    const QString currentKey =
        current.isValid() ? model_->fieldRow(filter_->mapToSource(current).row()).field->key()
                          : QString();
    model_->setRows(game_.isEmpty() ? QList<Mods::FieldRow>() : Mods::fieldTable(input));
    selectKeys(selected, currentKey, current.column());
    info_->setText(problems.isEmpty() ? tr("Game file: %1").arg(native(gameFilePath_))
                                      : problems.join(QStringLiteral("\n\n")));
    // These three come after setRows and in any case after game_ is set: the source list is
    // gathered from the new rows, the mod's cells are worked out from the new bytes, and the
    // buttons depend on both the bytes and the edits.
    fillSourceFilter();
    showModCells();
    updateButtons();
}

// Rebuilds the list of steps and mods from the rows just read. The set drops repeats and sorts the
// names: rows set by B, A and B give A, B. Fields without a known source add nothing.
void FieldsPart::fillSourceFilter() {
    const QString chosen = setBy_->currentData().toString();
    std::set<QString> sources;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (const std::optional<ValueSource>& source = model_->fieldRow(row).source;
            source && !source->source.isEmpty()) {
            sources.insert(source->source);
        }
    }
    // Clearing and refilling the box would otherwise report a new current entry along the way and
    // run the filter for each. Since the signal is held back, the filter has to be told the final
    // choice by hand at the end.
    const QSignalBlocker quiet(setBy_);
    setBy_->clear();
    setBy_->addItem(tr("Any step or mod"), QString());
    for (const QString& source : sources) {
        setBy_->addItem(source, source);
    }
    // A source that no longer set any field is not found, and findData gives -1; max turns that
    // into 0, the entry for any step or mod, so the table does not stay filtered by a name missing
    // from the list.
    const int kept = setBy_->findData(chosen);
    setBy_->setCurrentIndex(std::max(kept, 0));
    filter_->setSetBy(setBy_->currentData().toString());
}

// Gives rows of model_, not of the table. Sorting puts them in the catalogue's order, however the
// user clicked them together, and a mod saved from them lists its entries in that order.
QList<int> FieldsPart::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.append(filter_->mapToSource(index).row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList FieldsPart::selectedKeys() const {
    QStringList keys;
    for (const int row : selectedRows()) {
        keys.append(model_->fieldRow(row).field->key());
    }
    return keys;
}

// Walks the whole model and looks each row up in the filter. A field the filter hides has no place
// in the table, so it is skipped and drops out of the selection.
void FieldsPart::selectKeys(const QStringList& keys, const QString& current, int column) {
    const QSet<QString> wanted(keys.begin(), keys.end());
    QItemSelection selection;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString key = model_->fieldRow(row).field->key();
        const QModelIndex shown = filter_->mapFromSource(model_->index(row, 0));
        if (!shown.isValid()) {
            continue;
        }
        if (key == current) {
            // A table that had no current cell hands in column -1, which max turns into 0.
            // NoUpdate keeps this step from selecting anything, as the selection is set in one go
            // after the loop.
            table_->selectionModel()->setCurrentIndex(shown.siblingAtColumn(std::max(column, 0)),
                                                      QItemSelectionModel::NoUpdate);
        }
        if (wanted.contains(key)) {
            selection.select(shown, shown);
        }
    }
    // Each wanted row was added by its first cell only, and the Rows flag widens that to the full
    // row. ClearAndSelect with nothing wanted leaves nothing selected.
    table_->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The total alone is given while no filter is set. With one set, 12 rows shown out of 340 read "12
// of 340 fields", and all 340 matching still read "340 of 340 fields", which tells the user that a
// filter is on.
void FieldsPart::updateCount() {
    const int shown = filter_->rowCount();
    const int all = model_->rowCount();
    if (!filter_->filtering()) {
        count_->setText(tr("%1 fields").arg(all));
    } else if (shown == 0) {
        count_->setText(tr("No field matches"));
    } else {
        count_->setText(tr("%1 of %2 fields").arg(shown).arg(all));
    }
}

// Works the state out afresh from game_, originalBytes_, mod_, the edits and the selection.
// Whoever changes one of the first three must call this, as they send no signal; the model and the
// selection do so through the constructor's connections.
void FieldsPart::updateButtons() {
    const bool read = !game_.isEmpty();
    const bool selected = table_->selectionModel()->hasSelection();
    save_->setEnabled(read && !model_->pendingRows().isEmpty());
    revert_->setEnabled(read && !originalBytes_.isEmpty() && selected);
    // The tooltip explains only a missing original. When the button is off for want of a
    // selection, it has none.
    revert_->setToolTip(!originalBytes_.isEmpty()
                            ? QString()
                            : tr("Korvane keeps no original of this game file yet: it "
                                 "keeps one with the first change it writes."));
    saveAsMod_->setEnabled(read && selected);
    applyMod_->setEnabled(read && mod_.has_value());
    applyWithout_->setEnabled(read && mod_.has_value());
}

// Must run again whenever game_ or mod_ changes, because the cells compare the two as they are in
// memory. Without a mod the column is hidden; with a mod but no game file read, just the mod's
// name and path are shown, as there is nothing to compare it with.
void FieldsPart::showModCells() {
    table_->setColumnHidden(FieldTableModel::kWithMod, !mod_);
    if (!mod_ || game_.isEmpty()) {
        model_->setModCells({});
        modInfo_->setText(mod_ ? tr("Mod: %1 (%2)").arg(mod_->source, native(modPath_))
                               : QString());
        return;
    }
    ModPreview preview = modPreview(game_, *mod_);
    model_->setModCells(std::move(preview.cells));
    QString text =
        tr("Mod: %1 (%2): %3 of its %4 entries change the file, %5 in conflict with "
           "it.")
            .arg(mod_->source, native(modPath_), QString::number(preview.changes),
                 QString::number(mod_->mod.entries.size()), QString::number(preview.conflicts));
    if (preview.outside > 0) {
        text += tr(" %1 of its entries are bytes outside the table's fields.").arg(preview.outside);
    }
    modInfo_->setText(text);
}

// Cancelling gives an empty list and changes nothing. The folder is remembered before the file is
// read, so it is kept even if the file turns out to be no mod.
void FieldsPart::chooseMod() {
    const QStringList paths =
        OpenDialog::ask(this, tr("Open a mod"), tr("Korvane mods (*.json);;All files (*)"),
                        CreatorSettings::folder(CreatorSettings::Folder::PatchesAndMods));
    if (!paths.isEmpty()) {
        CreatorSettings::keepFolderOf(CreatorSettings::Folder::PatchesAndMods, paths.first());
        openMod(paths.first());
    }
}

// Reading and parsing both have to succeed before mod_ and modPath_ are touched, so the two always
// describe the same file. The parsed mod is kept in memory, and applying it later does not read
// the file again.
void FieldsPart::openMod(const QString& path) {
    const Outcome<QByteArray> bytes = PatchFiles::readInput(path, kReading);
    if (!bytes.ok()) {
        MessageBox::show(this, patchErrorMessage(bytes.error()), QString(), QMessageBox::Warning);
        return;
    }
    const Result<Mods::Mod, Mods::ModError> mod = Mods::readMod(bytes.value());
    if (!mod.ok()) {
        MessageBox::show(this,
                         tr("%1 is not a Korvane mod that can be used:\n%2")
                             .arg(native(path), mod.error().lines().join(u'\n')),
                         QString(), QMessageBox::Warning);
        return;
    }
    // This name is more than a label: it becomes the mod's source, which the part records in the
    // history when it applies the mod. A mod without a name of its own goes by its file's name.
    const QString name =
        mod.value().info.name.isEmpty() ? QFileInfo(path).fileName() : mod.value().info.name;
    mod_ = Mods::SourcedMod{name, mod.value()};
    modPath_ = path;
    showModCells();
    updateButtons();
}

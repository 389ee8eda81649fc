#include "patchcreator/patch_creator.h"

#include "gamefile/kept_original.h"
#include "gamefile/locked_file.h"
#include "patchcreator/patch_error_message.h"
#include "patchformat/patch_problem.h"
#include "widgets/message_box.h"
#include "widgets/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kGameFilter = QStringLiteral("Game files (*.exe *.EXE);;All files (*)");
const QString kPatchFilter = QStringLiteral("Patches (*.bps *.ips);;All files (*)");

// Only regular files, as a pipe or a device could hold the window up or never end.
constexpr PatchFiles::InputRules kReading{kLargestPatchedFile, false};

template <typename T>
std::optional<PatchFiles::PatchError> errorOf(const PatchFiles::Outcome<T>& outcome) {
    return outcome.ok() ? std::nullopt : std::optional(outcome.error());
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

QPlainTextEdit* changeView(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTabChangesFocus(true);
    return view;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString changeCount(qsizetype count) {
    return count == 1 ? PatchCreator::tr("1 change") : PatchCreator::tr("%1 changes").arg(count);
}

QString keptOn(const KeptOriginal& original) {
    return original.keptAt.isValid()
               ? QLocale().toString(original.keptAt.toLocalTime(), QLocale::ShortFormat)
               : PatchCreator::tr("an unknown date");
}

// What has changed in the game file since its original was kept. The file is read under the
// lock every Korvane takes, so a replace half done by another never shows.
FileResult<QList<Change>> changesSinceKept(const KeptOriginal& original, const QString& gamePath) {
    const FileResult<QByteArray> kept = KeptOriginals::read(original);
    if (!kept.ok()) {
        return kept.error();
    }
    const FileResult<LockedFile> now =
        LockedFile::open(gamePath, kLargestPatchedFile, LockedFile::Access::Read);
    if (!now.ok()) {
        return now.error();
    }
    return listChanges(kept.value(), now.value().bytes());
}

}  // namespace

PatchCreator::PatchCreator(const QString& gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(gameFilePath) {
    setObjectName(QStringLiteral("patchcreator"));
    setWindowTitle(tr("Patch Creator"));
    setMinimumSize(640, 440);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    makeTab_ = createMakeTab();
    tabs_->addTab(makeTab_, tr("&Make a patch"));
    tabs_->addTab(createApplyTab(), tr("A&pply a patch"));
    originalTab_ = createOriginalTab();
    tabs_->addTab(originalTab_, tr("Origi&nal"));
    gamePath_->setText(gameFilePath);
    if (const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath)) {
        unchangedPath_->setText(native(original->copyPath));
    }
    // Read afresh each time: the file may have changed since the tab was last shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index) == originalTab_) {
            refreshOriginal();
        }
    });

    QPushButton* close = button("closeButton", tr("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    unchangedPath_->setFocus();
}

QLineEdit* PatchCreator::addPathRow(QWidget* tab, int row, const char* name, const QString& caption,
                                    const QString& filter, bool forSaving) {
    auto* grid = static_cast<QGridLayout*>(tab->layout());
    auto* label = new QLabel(caption, tab);
    auto* path = new QLineEdit(tab);
    path->setObjectName(QLatin1String(name));
    label->setBuddy(path);
    auto* browse = new QPushButton(tr("Browse..."), tab);
    browse->setObjectName(QLatin1String(name) + QStringLiteral("Browse"));
    connect(browse, &QPushButton::clicked, this, [this, path, caption, filter, forSaving] {
        const QString title = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
        const QString chosen =
            forSaving ? QFileDialog::getSaveFileName(this, title, path->text(), filter)
                      : QFileDialog::getOpenFileName(this, title, path->text(), filter);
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
    grid->addWidget(compare_, 2, 2);

    grid->addWidget(new QLabel(tr("What the patch will change:"), tab), 3, 0, 1, 3);
    madeChanges_ = changeView("madeChanges", tr("What the patch will change"), tab);
    grid->addWidget(madeChanges_, 4, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    saveBps_ = button("saveBps", tr("Save as &BPS..."), tab);
    saveIps_ = button("saveIps", tr("Save as &IPS..."), tab);
    saveList_ = button("saveList", tr("Save change &list..."), tab);
    copyList_ = button("copyList", tr("C&opy change list"), tab);
    for (QPushButton* action : {saveBps_, saveIps_, saveList_, copyList_}) {
        action->setEnabled(false);
        buttons->addWidget(action);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(saveBps_, &QPushButton::clicked, this, [this] { savePatch(PatchFiles::Format::Bps); });
    connect(saveIps_, &QPushButton::clicked, this, [this] { savePatch(PatchFiles::Format::Ips); });
    connect(saveList_, &QPushButton::clicked, this, &PatchCreator::saveChangeList);
    connect(copyList_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(madeChanges_->toPlainText()); });
    return tab;
}

QWidget* PatchCreator::createApplyTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("applyTab"));
    auto* grid = new QGridLayout(tab);
    patchPath_ = addPathRow(tab, 0, "patchPath", tr("Patch &file:"), kPatchFilter, false);
    gamePath_ = addPathRow(tab, 1, "gamePath", tr("&Game file:"), kGameFilter, false);
    QPushButton* checkButton = button("checkButton", tr("Chec&k"), tab);
    connect(checkButton, &QPushButton::clicked, this, &PatchCreator::checkPatch);
    grid->addWidget(checkButton, 2, 2);

    verdict_ = new QLabel(tab);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    grid->addWidget(verdict_, 3, 0, 1, 3);
    patchChanges_ = changeView("patchChanges", tr("What applying the patch changes"), tab);
    grid->addWidget(patchChanges_, 4, 0, 1, 3);

    apply_ = button("applyButton", tr("&Apply patch"), tab);
    apply_->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &PatchCreator::applyPatch);
    grid->addWidget(apply_, 5, 2);

    // A change of either file makes the last check worthless.
    for (QLineEdit* path : {patchPath_, gamePath_}) {
        connect(path, &QLineEdit::textChanged, this, [this] {
            check_.reset();
            apply_->setEnabled(false);
            verdict_->clear();
            patchChanges_->clear();
        });
    }
    for (QLineEdit* path : {unchangedPath_, changedPath_}) {
        connect(path, &QLineEdit::textChanged, this, [this] {
            pair_.reset();
            madeChanges_->clear();
            for (QPushButton* action : {saveBps_, saveIps_, saveList_, copyList_}) {
                action->setEnabled(false);
            }
        });
    }
    return tab;
}

QWidget* PatchCreator::createOriginalTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("originalTab"));
    auto* layout = new QVBoxLayout(tab);
    originalInfo_ = new QLabel(tab);
    originalInfo_->setObjectName(QStringLiteral("originalInfo"));
    originalInfo_->setWordWrap(true);
    originalInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(originalInfo_);
    originalChanges_ =
        changeView("originalChanges", tr("What has changed since the original was kept"), tab);
    layout->addWidget(originalChanges_);

    auto* buttons = new QHBoxLayout;
    restore_ = button("restoreOriginal", tr("Re&store original..."), tab);
    patchFromOriginal_ = button("patchFromOriginal", tr("Make a pa&tch from the original"), tab);
    for (QPushButton* action : {restore_, patchFromOriginal_}) {
        action->setEnabled(false);
        buttons->addWidget(action);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(restore_, &QPushButton::clicked, this, &PatchCreator::restoreOriginal);
    connect(patchFromOriginal_, &QPushButton::clicked, this, &PatchCreator::makePatchFromOriginal);
    return tab;
}

void PatchCreator::compareFiles() {
    const PatchFiles::Outcome<PatchFiles::Pair> compared =
        PatchFiles::compare(QDir::fromNativeSeparators(unchangedPath_->text()),
                            QDir::fromNativeSeparators(changedPath_->text()));
    if (!compared.ok()) {
        MessageBox::show(this, patchErrorMessage(compared.error()), QString(),
                         QMessageBox::Warning);
        return;
    }
    pair_ = compared.value();
    madeChanges_->setPlainText(changeListText(pair_->changes));
    for (QPushButton* action : {saveBps_, saveIps_, saveList_, copyList_}) {
        action->setEnabled(true);
    }
}

void PatchCreator::savePatch(PatchFiles::Format format) {
    if (!pair_) {
        return;
    }
    const bool bps = format == PatchFiles::Format::Bps;
    const QString path =
        SaveDialog::ask(this, bps ? tr("Save as BPS") : tr("Save as IPS"),
                        bps ? tr("BPS patches (*.bps)") : tr("IPS patches (*.ips)"),
                        bps ? QStringLiteral("bps") : QStringLiteral("ips"));
    if (!path.isEmpty()) {
        showOutcome(errorOf(PatchFiles::writePatch(path, format, *pair_)),
                    tr("The patch has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

void PatchCreator::saveChangeList() {
    if (!pair_) {
        return;
    }
    const QString path = SaveDialog::ask(this, tr("Save change list"), tr("Text files (*.txt)"),
                                         QStringLiteral("txt"));
    if (!path.isEmpty()) {
        showOutcome(
            errorOf(
                PatchFiles::writeOutput(path, madeChanges_->toPlainText().toUtf8(), pair_->paths)),
            tr("The change list has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

void PatchCreator::checkPatch() {
    const PatchFiles::Outcome<PatchFiles::Check> checked =
        PatchFiles::check(QDir::fromNativeSeparators(patchPath_->text()),
                          QDir::fromNativeSeparators(gamePath_->text()), kReading);
    check_.reset();
    if (checked.ok()) {
        check_ = checked.value();
        verdict_->setText(tr("The patch fits this file. These are the changes it will make:"));
    } else {
        verdict_->setText(patchErrorMessage(checked.error()));
    }
    patchChanges_->setPlainText(changeListText(check_ ? check_->changes : QList<Change>()));
    apply_->setEnabled(check_.has_value());
}

void PatchCreator::applyPatch() {
    if (!check_) {
        return;
    }
    const QString game = QDir::fromNativeSeparators(gamePath_->text());
    // The first change Korvane makes to a file keeps it as it was, as the file selection does.
    if (const FileResult<bool> kept = KeptOriginals::keepFile(game);
        !kept.ok() &&
        !MessageBox::ask(this,
                         tr("Korvane could not keep a copy of this game file as it is now, so it "
                            "could not put it back later.\n\nFile: %1\nReason: %2\n\nApply "
                            "the patch without a copy?")
                             .arg(native(game), kept.error().reason),
                         QString(), QMessageBox::Warning)) {
        return;
    }
    const std::optional<PatchFiles::PatchError> failed = errorOf(PatchFiles::apply(game, *check_));
    check_.reset();
    apply_->setEnabled(false);
    if (!failed) {
        verdict_->setText(
            tr("The patch has been applied to %1.").arg(QDir::toNativeSeparators(game)));
    }
    refreshOriginal();
    showOutcome(failed, tr("The patch has been applied to the game file."));
}

void PatchCreator::refreshOriginal() {
    const QString game = native(gameFilePath_);
    const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_);
    originalChanges_->clear();
    restore_->setEnabled(false);
    patchFromOriginal_->setEnabled(original.has_value());
    if (!original) {
        originalInfo_->setText(tr("No original is kept for %1, so there is nothing to restore or "
                                  "to make a patch from.")
                                   .arg(game));
        return;
    }
    QString info = tr("Game file: %1\nOriginal kept in: %2\nKept on: %3\n\n")
                       .arg(game, native(original->copyPath), keptOn(*original));
    const FileResult<QList<Change>> changes = changesSinceKept(*original, gameFilePath_);
    if (!changes.ok()) {
        info += tr("What has changed since cannot be told: %1.").arg(changes.error().describe());
    } else if (changes.value().isEmpty()) {
        info += tr("The file is as it was kept.");
    } else {
        info += tr("Changed since then (%1):").arg(changeCount(changes.value().size()));
        originalChanges_->setPlainText(changeListText(changes.value()));
        restore_->setEnabled(true);
    }
    originalInfo_->setText(info);
}

void PatchCreator::restoreOriginal() {
    const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_);
    if (!original) {
        refreshOriginal();
        return;
    }
    // Counted again, as the file may have changed since the tab was drawn.
    const FileResult<QList<Change>> changes = changesSinceKept(*original, gameFilePath_);
    if (!changes.ok() || changes.value().isEmpty()) {
        refreshOriginal();
        return;
    }
    const QString game = native(gameFilePath_);
    if (!MessageBox::ask(this,
                         tr("Restore the original of %1?\n\nThe file's current contents "
                            "will be replaced by the copy Korvane kept on %2, which undoes "
                            "%3.")
                             .arg(game, keptOn(*original), changeCount(changes.value().size())))) {
        return;
    }
    const FileResult<QByteArray> before = KeptOriginals::restore(*original, gameFilePath_);
    refreshOriginal();
    if (before.ok()) {
        MessageBox::show(this, tr("The original of %1 has been restored.").arg(game));
        return;
    }
    const QString failure =
        tr("File: %1\nReason: %2").arg(native(before.error().path), before.error().reason);
    MessageBox::show(this,
                     before.error().replaced
                         ? tr("The original of %1 has been put back, but not every step "
                              "succeeded.\n\n%2")
                               .arg(game, failure)
                         : tr("The original of %1 could not be restored.\n\n%2\n\nThe file is "
                              "as it was.")
                               .arg(game, failure),
                     QString(), QMessageBox::Warning);
}

void PatchCreator::makePatchFromOriginal() {
    const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_);
    if (!original) {
        refreshOriginal();
        return;
    }
    unchangedPath_->setText(native(original->copyPath));
    if (changedPath_->text().isEmpty()) {
        changedPath_->setText(native(gameFilePath_));
    }
    tabs_->setCurrentWidget(makeTab_);
    compare_->setFocus();
}

void PatchCreator::showOutcome(const std::optional<PatchFiles::PatchError>& error,
                               const QString& success) {
    if (!error) {
        MessageBox::show(this, success);
    } else {
        MessageBox::show(this, patchErrorMessage(*error), QString(), QMessageBox::Warning);
    }
}

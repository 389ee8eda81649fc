#include "patch_creator.h"

#include "message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kGameFilter = QStringLiteral("Game files (*.exe *.EXE);;All files (*)");
const QString kPatchFilter = QStringLiteral("Patches (*.bps *.ips);;All files (*)");

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

QPlainTextEdit* changeView(const char* name, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setTabChangesFocus(true);
    return view;
}

}  // namespace

PatchCreator::PatchCreator(const QString& gameFilePath, QWidget* parent) : ScreenDialog(parent) {
    setObjectName(QStringLiteral("patchcreator"));
    setWindowTitle(tr("Patch Creator"));
    setMinimumSize(640, 440);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(createMakeTab(), tr("&Make a patch"));
    tabs_->addTab(createApplyTab(), tr("A&pply a patch"));
    gamePath_->setText(gameFilePath);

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
    auto* grid = new QGridLayout(tab);
    unchangedPath_ =
        addPathRow(tab, 0, "unchangedPath", tr("&Unchanged game file:"), kGameFilter, false);
    changedPath_ = addPathRow(tab, 1, "changedPath", tr("C&hanged game file:"), kGameFilter, false);
    QPushButton* compare = button("compareButton", tr("Compa&re"), tab);
    connect(compare, &QPushButton::clicked, this, &PatchCreator::compareFiles);
    grid->addWidget(compare, 2, 2);

    grid->addWidget(new QLabel(tr("What the patch will change:"), tab), 3, 0, 1, 3);
    madeChanges_ = changeView("madeChanges", tab);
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
    patchChanges_ = changeView("patchChanges", tab);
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

void PatchCreator::compareFiles() {
    PatchFiles::Outcome<PatchFiles::Pair> compared =
        PatchFiles::compare(QDir::fromNativeSeparators(unchangedPath_->text()),
                            QDir::fromNativeSeparators(changedPath_->text()));
    if (!compared.ok()) {
        MessageBox::show(this, compared.error(), QString(), QMessageBox::Warning);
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
        QFileDialog::getSaveFileName(this, bps ? tr("Save as BPS") : tr("Save as IPS"), QString(),
                                     bps ? tr("BPS patches (*.bps)") : tr("IPS patches (*.ips)"));
    if (!path.isEmpty()) {
        showOutcome(PatchFiles::writePatch(path, format, *pair_),
                    tr("The patch has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

void PatchCreator::saveChangeList() {
    if (!pair_) {
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("Save change list"), QString(),
                                                      tr("Text files (*.txt)"));
    if (!path.isEmpty()) {
        showOutcome(
            PatchFiles::writeText(path, madeChanges_->toPlainText(), pair_->paths),
            tr("The change list has been saved to %1.").arg(QDir::toNativeSeparators(path)));
    }
}

void PatchCreator::checkPatch() {
    check_ = PatchFiles::check(QDir::fromNativeSeparators(patchPath_->text()),
                               QDir::fromNativeSeparators(gamePath_->text()));
    verdict_->setText(check_->verdict);
    patchChanges_->setPlainText(changeListText(check_->changes));
    apply_->setEnabled(check_->fits);
}

void PatchCreator::applyPatch() {
    if (!check_) {
        return;
    }
    const QString game = QDir::fromNativeSeparators(gamePath_->text());
    const PatchFiles::Outcome<> applied = PatchFiles::apply(game, *check_);
    check_.reset();
    apply_->setEnabled(false);
    if (applied.ok()) {
        verdict_->setText(
            tr("The patch has been applied to %1.").arg(QDir::toNativeSeparators(game)));
    }
    showOutcome(applied, tr("The patch has been applied to the game file."));
}

void PatchCreator::showOutcome(const PatchFiles::Outcome<>& outcome, const QString& success) {
    if (outcome.ok()) {
        MessageBox::show(this, success);
    } else {
        MessageBox::show(this, outcome.error(), QString(), QMessageBox::Warning);
    }
}

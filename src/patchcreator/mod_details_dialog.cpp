/*
 * Builds a small form for a mod's name, author and description and hands the trimmed text back as
 * one value. The static ask() runs it from start to end: it fills in the stored author, shows the
 * dialog modally, and stores the author again once the user accepts.
 */
#include "patchcreator/mod_details_dialog.h"

#include "patchcreator/creator_settings.h"
#include "widgets/desktop_font.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ModDetailsDialog::ModDetailsDialog(QWidget* parent) : ScreenDialog(parent) {
    setObjectName(QStringLiteral("moddetails"));
    setWindowTitle(tr("Save as Korvane mod"));
    followDesktopFont(this);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("modName"));
    author_ = new QLineEdit(this);
    author_->setObjectName(QStringLiteral("modAuthor"));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("modDescription"));
    // Enter starts a new line of the description; Tab goes on to the buttons.
    description_->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    // The label's buddy makes its Alt letter focus the box. The accessible name is the caption
    // without its marks, so "&Name:" is announced as "Name".
    const auto addRow = [this, form](const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        box->setAccessibleName(QString(caption).remove(u'&').remove(u':'));
        form->addRow(label, box);
    };
    addRow(tr("&Name:"), name_);
    addRow(tr("&Author:"), author_);
    addRow(tr("&Description:"), description_);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setDefaultButton(ok);
    setCancelButton(cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 260);
}

Mods::ModInfo ModDetailsDialog::info() const {
    // The order follows the fields of ModInfo. Trimming drops blanks and line breaks at the ends
    // only; those inside the description stay.
    return {name_->text().trimmed(), author_->text().trimmed(),
            description_->toPlainText().trimmed()};
}

std::optional<Mods::ModInfo> ModDetailsDialog::ask(QWidget* parent) {
    ModDetailsDialog dialog(parent);
    dialog.author_->setText(CreatorSettings::author());
    if (dialog.exec() != QDialog::Accepted) {
        // Cancelling returns before setAuthor(), so the stored author stays as it was.
        return std::nullopt;
    }
    Mods::ModInfo info = dialog.info();
    // Stored on acceptance, before the caller writes a mod; an emptied box is stored as an empty
    // author.
    CreatorSettings::setAuthor(info.author);
    return info;
}

/*
 * Gives screens a common font, centring, key handling and way of opening. openModal runs
 * Form_Load, which calls the screen's own load(), and enters the modal loop only if that
 * succeeded. The buttons named by setDefaultButton and setCancelButton are looked up at each key
 * press, so they can be changed while the screen is open.
 */
#include "widgets/screen_dialog.h"

#include "widgets/button_keys.h"
#include "widgets/centre_on_first_show.h"
#include "widgets/message_box.h"
#include "widgets/screen_font.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>

ScreenDialog::ScreenDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    centreOnFirstShow(this);
    holdScreenFont(this);
}

void ScreenDialog::setDefaultButton(QPushButton* button) {
    // The former button gives up its default mark first. Passing null leaves the screen without a
    // default button.
    if (defaultButton_) {
        defaultButton_->setDefault(false);
    }
    defaultButton_ = button;
    if (button) {
        button->setDefault(true);
    }
}

void ScreenDialog::setCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

void ScreenDialog::setClientSize(QSize size) {
    setFixedSize(size);
}

bool ScreenDialog::Form_Load() {
    // Below, arg() applies to the translated lines alone, so a "%1" in the headline would not be
    // filled in.
    const FileResult<> loaded = load();
    if (!loaded.ok()) {
        // Over the opener: this screen is never shown.
        MessageBox::show(
            parentWidget(),
            unreadableHeadline_ +
                tr("\n\nFile: %1\nReason: %2")
                    .arg(QDir::toNativeSeparators(loaded.error().path), loaded.error().reason),
            QString(), QMessageBox::Warning);
        return false;
    }
    return true;
}

bool ScreenDialog::openModal() {
    if (!Form_Load()) {
        return false;
    }
    // The result of exec() is dropped: true means the screen was shown, not that it was accepted.
    exec();
    return true;
}

void ScreenDialog::keyPressEvent(QKeyEvent* event) {
    // Comes before QDialog's handling, so a key that was used here does not also trigger the
    // dialog's own Enter or Escape action.
    if (applyButtonKeys(this, event, defaultButton_, cancelButton_)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ScreenDialog::showEvent(QShowEvent* event) {
    // A focused auto-default button would take the default role from the screen's own
    // default button; the focused button answers Enter through applyButtonKeys instead.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    if (defaultButton_) {
        defaultButton_->setDefault(true);
    }
    QDialog::showEvent(event);
}

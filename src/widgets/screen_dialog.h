#pragma once

#include "gamefile/file_error.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

// The base of every modal screen and of the file selection: a fixed-size window centred on
// the screen, whose Enter and Escape keys follow applyButtonKeys rather than QDialog's own
// habits (QDialog presses its first button on Enter when none is the default, and rejects on
// Escape when the screen has no cancel button).
class ScreenDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScreenDialog(QWidget* parent = nullptr);

    // The button that answers Enter whenever the focus is not on another button.
    void setDefaultButton(QPushButton* button);
    // The button that answers Escape.
    void setCancelButton(QPushButton* button);

    // Sets the client area and keeps it fixed.
    void setClientSize(QSize size);

    // Reads what the screen shows (load()). Returns false, after warning the user that the file
    // cannot be read, when the screen must not open: an empty screen could later save blanks
    // over the real texts.
    virtual bool Form_Load();
    // Form_Load, then exec() if it succeeded. Returns whether the screen was shown.
    bool openModal();

protected:
    // Fills the screen from the file it shows; screens that show no file read nothing.
    virtual FileResult<> load() { return {}; }
    // The warning's first line, for a screen whose file is not the game file.
    void setUnreadableHeadline(const QString& headline) { unreadableHeadline_ = headline; }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
    QString unreadableHeadline_ =
        tr("The game file could not be read, so this screen was not opened.");
};

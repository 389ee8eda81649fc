/*
 * Gets a save path from Qt's dialog or from the current Answers, then adds the suffix to a name
 * without one and asks before that new path replaces a file.
 */
#include "widgets/save_dialog.h"

#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace SaveDialog {

namespace {

Answers* activeAnswers = nullptr;

QString chosenName(QWidget* parent, const QString& title, const QString& filter,
                   const QString& suggested) {
    if (activeAnswers) {
        return activeAnswers->take(suggested);
    }
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

}  // namespace

Answers::Answers() : outer_(activeAnswers) {
    activeAnswers = this;
}

Answers::~Answers() {
    activeAnswers = outer_;
}

QString Answers::take(const QString& suggested) {
    ++asked_;
    suggested_ = suggested;
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

QString ask(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
            const QString& suggested) {
    QString chosen = chosenName(parent, title, filter, suggested);
    // A name with any suffix is returned as it is: "a.txt" stays "a.txt" even when suffix is
    // "dat", while "a" goes on to become "a.dat".
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) {
        return chosen;
    }
    QString path = chosen + QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path) &&
        !MessageBox::ask(parent,
                         QCoreApplication::translate(
                             "SaveDialog", "%1 already exists.\nDo you want to replace it?")
                             .arg(QDir::toNativeSeparators(path)),
                         title, QMessageBox::Warning)) {
        // A No counts as a cancel of the whole save: the caller gets an empty path, and the file
        // dialog does not open again.
        return QString();
    }
    return path;
}

}  // namespace SaveDialog

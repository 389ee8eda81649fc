/*
 * Asks for files to open through Qt's file dialog, unless an Answers object exists, in which case
 * its queued answers are taken instead.
 */
#include "widgets/open_dialog.h"

#include <QFileDialog>

namespace OpenDialog {

namespace {

Answers* activeAnswers = nullptr;

}  // namespace

Answers::Answers() : outer_(activeAnswers) {
    activeAnswers = this;
}

Answers::~Answers() {
    activeAnswers = outer_;
}

QStringList Answers::take(const QString& start) {
    ++asked_;
    start_ = start;
    return answers_.isEmpty() ? QStringList() : answers_.takeFirst();
}

QStringList ask(QWidget* parent, const QString& title, const QString& filter,
                const QString& folder) {
    if (activeAnswers) {
        return activeAnswers->take(folder);
    }
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString askOne(QWidget* parent, const QString& title, const QString& filter, const QString& start) {
    if (activeAnswers) {
        // value(0) gives an empty string for an empty list, so a cancel stays a cancel; of several
        // queued paths only the first is used.
        return activeAnswers->take(start).value(0);
    }
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

}  // namespace OpenDialog

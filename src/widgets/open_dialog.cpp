/*
 * Gets file names from Qt's dialog or, while an Answers object is active, from its queue.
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

// Nested Answers must be destroyed in the reverse order of their creation.
Answers::~Answers() {
    activeAnswers = outer_;
}

// Counts the call even when no answer is left.
QStringList Answers::take() {
    ++asked_;
    return answers_.isEmpty() ? QStringList() : answers_.takeFirst();
}

QStringList ask(QWidget* parent, const QString& title, const QString& filter) {
    if (activeAnswers) {
        return activeAnswers->take();
    }
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

}  // namespace OpenDialog

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Which existing files the user chooses to open, several at once (patches and mods to apply).
namespace OpenDialog {

// The chosen files in the order the dialog gives them; empty when the user cancels. folder: where
// the dialog starts.
QStringList ask(QWidget* parent, const QString& title, const QString& filter,
                const QString& folder = QString());
// One chosen file, or empty when the user cancels. start: the folder, or the path of a file, the
// dialog starts with.
QString askOne(QWidget* parent, const QString& title, const QString& filter,
               const QString& start = QString());

// While Answers exists, ask() shows no dialog and takes the next answer given (a cancel when none
// is left), so tests can choose files without a file dialog.
class Answers {
public:
    Answers();
    ~Answers();
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    void answerNext(const QStringList& paths) { answers_.append(paths); }
    int asked() const { return asked_; }
    // Where the dialog was last asked to start.
    const QString& start() const { return start_; }
    // What the dialog would have given: the next answer, or a cancel.
    QStringList take(const QString& start);

private:
    QList<QStringList> answers_;
    int asked_ = 0;
    QString start_;
    Answers* outer_;
};

}  // namespace OpenDialog

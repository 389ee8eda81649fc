#pragma once

#include <QList>
#include <QString>

class QWidget;

// Where to save a file the user makes (a patch, a change list). The name gets the suffix when it
// has none, so that a filter of that suffix finds the file again; a file of the name with the
// suffix added is not replaced without asking, as the dialog asks only about the name typed.
namespace SaveDialog {

// Empty when the user cancels. suggested: the folder, or the path of a file, the dialog starts
// with.
QString ask(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
            const QString& suggested = QString());

// While Answers exists, ask() shows no dialog and takes the next answer given (a cancel when none
// is left), so tests can save without a file dialog. The replace question still goes through
// MessageBox.
class Answers {
public:
    Answers();
    ~Answers();
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    void answerNext(const QString& path) { answers_.append(path); }
    int asked() const { return asked_; }
    // What the dialog was last given to start with.
    const QString& suggested() const { return suggested_; }
    // What the dialog would have given: the next answer, or a cancel.
    QString take(const QString& suggested);

private:
    QList<QString> answers_;
    int asked_ = 0;
    QString suggested_;
    Answers* outer_;
};

}  // namespace SaveDialog

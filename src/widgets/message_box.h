#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every message the editor shows goes through here: modal, an OK button only (Yes and No for a
// question), the application's title unless one is given, and no icon unless one is given.
namespace MessageBox {

inline const QString kApplicationTitle = QStringLiteral("Korvane");

void show(QWidget* parent, const QString& prompt, const QString& title = QString(),
          QMessageBox::Icon icon = QMessageBox::NoIcon);

// Asks a question with Yes and No, No the default (the answer that changes nothing); returns
// whether the user chose Yes.
bool ask(QWidget* parent, const QString& prompt, const QString& title = QString(),
         QMessageBox::Icon icon = QMessageBox::Question);

// The answers to a question about edits not yet saved.
enum class Unsaved { Save, Discard, Cancel };

// Asks whether to save the edits not yet saved before they would be lost: Save, Discard or
// Cancel, Save the default and Escape Cancel (the answer that changes nothing).
Unsaved askToSave(QWidget* parent, const QString& prompt, const QString& title = QString(),
                  QMessageBox::Icon icon = QMessageBox::Question);

struct Shown {
    QString prompt;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool question = false;
};

// While a Recorder exists, show() and ask() record each message and return at once, as if the
// user had pressed OK, or given the next of the recorder's answers (No when none is left), so
// tests can run screens that would otherwise block. A recorder made while another exists stands
// in for it until it goes.
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const QList<Shown>& shown() const { return shown_; }
    QStringList prompts() const;
    void clear() { shown_.clear(); }
    // The answer to the next question asked.
    void answerNext(bool yes) { answers_.append(yes); }
    // Done while the next question is open, before it is answered: what another program may do
    // while a person reads it.
    void whileNextAsked(std::function<void()> act) { whileAsked_.append(std::move(act)); }
    // The answer to the next question about edits not yet saved.
    void answerNextUnsaved(Unsaved answer) { unsavedAnswers_.append(answer); }

private:
    friend void show(QWidget*, const QString&, const QString&, QMessageBox::Icon);
    friend bool ask(QWidget*, const QString&, const QString&, QMessageBox::Icon);
    friend Unsaved askToSave(QWidget*, const QString&, const QString&, QMessageBox::Icon);
    QList<Shown> shown_;
    QList<bool> answers_;
    QList<std::function<void()>> whileAsked_;
    QList<Unsaved> unsavedAnswers_;
    Recorder* outer_;
};

}  // namespace MessageBox

#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

// Every message the editor shows goes through here: modal, an OK button only, the
// application's title unless one is given, and no icon unless one is given.
namespace MessageBox {

inline const QString kApplicationTitle = QStringLiteral("Korvane");

void show(QWidget* parent, const QString& prompt, const QString& title = QString(),
          QMessageBox::Icon icon = QMessageBox::NoIcon);

struct Shown {
    QString prompt;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// While a Recorder exists, show() records each message and returns at once, as if the user
// had pressed OK, so tests can run screens that would otherwise block.
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const QList<Shown>& shown() const { return shown_; }
    QStringList prompts() const;
    void clear() { shown_.clear(); }

private:
    friend void show(QWidget*, const QString&, const QString&, QMessageBox::Icon);
    QList<Shown> shown_;
};

}  // namespace MessageBox

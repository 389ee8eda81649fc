#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The welcome screen (window "Welcome"): the way on to the file selection, the information
// screen, or out of the program. A dialog shown without modality rather than a plain widget,
// because screen readers report a plain top-level widget as filler, not as a window.
class WelcomeScreen : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeScreen(QWidget* parent = nullptr);

public slots:
    void Command2_Click();
    void Command3_Click();
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& caption, int left);
};

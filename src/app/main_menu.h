#pragma once

#include <QDialog>

class PathBox;
class QLabel;
class QPushButton;

// The main menu (window "main"): the hub that holds GameFilePath, the chosen game file, and
// opens every screen modally. It never touches the game file itself. A dialog shown without
// modality rather than a plain widget, because screen readers report a plain top-level widget
// as filler, not as a window.
class MainMenu : public QDialog {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr);

    // The path every editor screen works on: the text of Text1, set once while loading.
    QString GameFilePath() const;

    // Takes the game file chosen in the file selection.
    void Form_Load(const QString& gameFilePath);

public slots:
    void Command4_Click();
    // The packaged Patch Creator is started from its icon, not by a handler of the menu's own.
    void OLE1_Activate();
    void Command3_Click();
    void fanbutton_Click();
    void pics_Click();
    void creditsbut_Click();
    void injuriesbut_Click();
    void Command2_Click();
    void Command1_Click();
    void Command6_Click();
    void Command5_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& caption, int left, int top);

    PathBox* Text1_;
};

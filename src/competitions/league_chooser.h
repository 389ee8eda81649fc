#pragma once

#include "widgets/screen_dialog.h"

class QPushButton;
struct Country;

// The league chooser (window "league"): nine flags, each opening its country's screen modally
// on top of the chooser. The chooser itself neither reads nor writes the game file; it hands
// the path on to the screens it opens.
//
// Enter always presses "&Close", wherever the focus is: a flag reached by Tab, or still
// focused after its screen closed, must not reopen a country the user has just left. A flag
// opens by a click or by Space.
class LeagueChooser : public ScreenDialog {
    Q_OBJECT
public:
    explicit LeagueChooser(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Creates the country's screen afresh, shows it modally and discards it when it closes.
    void openCountry(const Country& country);

    QString gameFilePath_;
    QPushButton* close_;
};

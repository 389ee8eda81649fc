#pragma once

#include "texts/text_screen.h"

// The fan club screen (window "fanclub"): the game's custom club page, its button caption and
// web address. "&Cancel" is the default button and answers Enter from every box; in the main
// text box Ctrl+Enter starts a new line instead. Here Command1 saves and Command2 cancels.
class FanClubScreen : public TextScreen {
    Q_OBJECT
public:
    explicit FanClubScreen(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Command2_Click();
};

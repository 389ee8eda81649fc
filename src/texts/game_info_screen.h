#pragma once

#include "texts/text_screen.h"

// The game info screen (window "gameinfo"): the game's name, version number, year version and
// language version. Neither button answers Enter by itself, so Enter in a box does nothing.
class GameInfoScreen : public TextScreen {
    Q_OBJECT
public:
    explicit GameInfoScreen(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command2_Click();
    void Command1_Click();
};

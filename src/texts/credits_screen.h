#pragma once

#include "texts/text_screen.h"

// The quit credits screen (window "credits"): the texts the game shows when the player quits
// it. In its two multi-line boxes Enter starts a new line; neither button answers Enter by
// itself.
class CreditsScreen : public TextScreen {
    Q_OBJECT
public:
    explicit CreditsScreen(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command2_Click();
    void Command1_Click();
};

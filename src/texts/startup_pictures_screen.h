#pragma once

#include "texts/text_screen.h"

// The startup pictures screen (window "startpics"): the names of the two picture files the
// game shows while it loads. Only the part before the extension is stored; the ".pcx" boxes
// beside the names are disabled and never read or written. "&Cancel" is the default button.
class StartupPicturesScreen : public TextScreen {
    Q_OBJECT
public:
    explicit StartupPicturesScreen(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command2_Click();
    void Command1_Click();
};

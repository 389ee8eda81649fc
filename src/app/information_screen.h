#pragma once

#include "widgets/screen_dialog.h"

// The information screen (window "phase"): the maker's introduction, read-only.
class InformationScreen : public ScreenDialog {
    Q_OBJECT
public:
    explicit InformationScreen(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
};

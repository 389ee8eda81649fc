#pragma once

#include "fields/wage_limit.h"
#include "widgets/screen_dialog.h"

class QLabel;
struct WageButton;

// The wage limit screen ("wages"): shows which of the three limits the game file held when
// the screen opened, and sets the limit to 25K, 50K or 100K with one click. The status label
// is the screen's only record of the limit and is not updated by a patch: it always tells
// what the file held at opening.
class WageLimitScreen : public ScreenDialog {
    Q_OBJECT
public:
    explicit WageLimitScreen(QString gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    // Reads the four values and sets the status label.
    FileResult<> load() override;

private:
    void patch(const WageButton& button);

    QString gameFilePath_;
    WageValues values_;
    QLabel* Label3_;
};

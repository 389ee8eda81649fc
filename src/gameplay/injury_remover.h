#pragma once

#include "fields/byte_patch.h"
#include "widgets/screen_dialog.h"

#include <functional>
#include <optional>

struct InjurySlot;

// The injuries screen ("injuries"): one button per player removes the injury the game gives
// him from the start, the "Undo" beside it restores it, and two buttons do all twenty. Every
// click writes at once; the screen never reads the game file, so it cannot show which
// injuries are removed now.
class InjuryRemover : public ScreenDialog {
    Q_OBJECT
public:
    // gameFilePath is asked afresh at every click.
    explicit InjuryRemover(std::function<QString()> gameFilePath, QWidget* parent = nullptr);

public slots:
    void Command22_Click();
    void Command23_Click();
    void Command1_Click();

private:
    void removeOne(const InjurySlot& slot);
    void restoreOne(const InjurySlot& slot);
    // The success message, or, after a failure, what was and was not written.
    void report(BytePatchRun run, const QString& done, const QString& failedHeadline);

    std::function<QString()> gameFilePath_;
};

#pragma once

#include "mods/mod.h"
#include "widgets/screen_dialog.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// Asks for what a mod says of itself before it is saved (window "moddetails"): its name, its
// author and a description of several lines, each of which may stay empty.
class ModDetailsDialog : public ScreenDialog {
    Q_OBJECT
public:
    explicit ModDetailsDialog(QWidget* parent = nullptr);

    Mods::ModInfo info() const;

    // The details typed, or none when the user cancels. The author is that of the last mod
    // saved, until the user types another.
    static std::optional<Mods::ModInfo> ask(QWidget* parent);

private:
    QLineEdit* name_;
    QLineEdit* author_;
    QPlainTextEdit* description_;
};

#pragma once

#include "widgets/screen_dialog.h"

#include <QList>

class FieldLineEdit;
struct SavedGameIndex;

// The saved game renamer ("SaveGame"): the names of the first seven saved games of each
// edition, from the two index files in the folder the editor runs from, side by side in
// fourteen boxes. Saving writes all fourteen back; the boxes are the only copy meanwhile.
class SavedGameRenamer : public ScreenDialog {
    Q_OBJECT
public:
    explicit SavedGameRenamer(QWidget* parent = nullptr);

public slots:
    void Command2_Click();
    void Command1_Click();

protected:
    // Fills the fourteen boxes, one opening of an index file each. A missing file gives empty
    // boxes; a file that exists but cannot be read keeps the screen from opening.
    FileResult<> load() override;

private:
    struct NameBox {
        const SavedGameIndex* index;
        int entry;
        QString label;  // how a failure names it
        FieldLineEdit* box;
    };

    void addFrame(const char* name, const QString& caption, int left, int top, int width,
                  int height);

    QList<NameBox> boxes_;  // in load and save order
};

#pragma once

#include "widgets/screen_dialog.h"

#include <QDir>
#include <QList>

class FieldLineEdit;
class PathLabel;
struct SavedGameIndex;

// The saved game renamer ("SaveGame"): the names of the first seven saved games of each
// edition, from the two index files of the game's folder (savedGamesFolder: the folder the
// editor runs from where it holds them, else the game file's), side by side in fourteen boxes,
// with the folder named below the buttons. Saving writes all fourteen back; the boxes are the
// only copy meanwhile.
class SavedGameRenamer : public ScreenDialog {
    Q_OBJECT
public:
    explicit SavedGameRenamer(const QString& gameFilePath = QString(), QWidget* parent = nullptr);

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
    // Whether a save leaves the index alone: it is missing, its folder holds no game file to
    // make it beside, and all its boxes are empty, so making it would add nothing.
    bool nothingToSave(const SavedGameIndex& index) const;

    QString gameFilePath_;
    QDir folder_;  // where the names were read from, and are saved to
    PathLabel* folderLine_;
    QList<NameBox> boxes_;  // in load and save order
};

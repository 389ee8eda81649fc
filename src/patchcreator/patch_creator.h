#pragma once

#include "patchfiles/patch_pipeline.h"
#include "patchfiles/stack_check.h"
#include "widgets/screen_dialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The Patch Creator (window "patchcreator"), opened from the main menu's icon: makes a patch or
// a mod from an unchanged and a changed copy of the game, applies a list of patches and mods to
// a game file as one change, and puts back the original Korvane kept of the main menu's game
// file, each time showing what changes in the game's own terms before anything is written.
// Files dropped onto the window join the list of files to apply.
class PatchCreator : public ScreenDialog {
    Q_OBJECT
public:
    // gameFilePath: the file the main menu holds, offered as the file to patch; its kept
    // original, if there is one, is offered as the unchanged file.
    explicit PatchCreator(const QString& gameFilePath, QWidget* parent = nullptr);

public slots:
    void compareFiles();
    void checkPatch();
    void applyPatch();
    void restoreOriginal();
    void makePatchFromOriginal();
    // Adds files to the end of the list of patches and mods to apply.
    void addToApplyList(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* createMakeTab();
    QWidget* createApplyTab();
    QWidget* createOriginalTab();
    // The original tab afresh; now is what the game file holds, when the caller knows it.
    void refreshOriginal(const QByteArray* now = nullptr);
    QLineEdit* addPathRow(QWidget* tab, int row, const char* name, const QString& caption,
                          const QString& filter, bool forSaving);
    void savePatch(PatchFiles::Format format);
    void saveMod();
    void chooseApplyFiles();
    void moveApplyItem(int step);
    void updateListButtons();
    void applyListChanged();
    QStringList applyPaths() const;
    void saveChangeList();
    void showOutcome(const std::optional<PatchError>& error, const QString& success);

    const QString gameFilePath_;
    QTabWidget* tabs_;
    QWidget* makeTab_;
    QWidget* applyTab_;
    QWidget* originalTab_;
    QLineEdit* unchangedPath_;
    QLineEdit* changedPath_;
    QPushButton* compare_;
    QPlainTextEdit* madeChanges_;
    QPushButton* saveBps_;
    QPushButton* saveIps_;
    QPushButton* saveMod_;
    QPushButton* saveList_;
    QPushButton* copyList_;
    QListWidget* patchList_;
    QPushButton* remove_;
    QPushButton* moveUp_;
    QPushButton* moveDown_;
    QLineEdit* gamePath_;
    QLabel* verdict_;
    QPlainTextEdit* patchChanges_;
    QPushButton* apply_;
    QLabel* originalInfo_;
    QPlainTextEdit* originalChanges_;
    QPushButton* restore_;
    QPushButton* patchFromOriginal_;

    std::optional<PatchFiles::Pair> pair_;
    std::optional<PatchFiles::StackCheck> stack_;
};

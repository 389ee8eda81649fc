#pragma once

#include "patchfiles/patch_pipeline.h"
#include "patchfiles/stack_check.h"
#include "widgets/screen_dialog.h"

#include <optional>

class FieldsPart;
class HistoryPart;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The Patch Creator (window "patchcreator"), opened from the main menu's icon: shows and edits
// every field of the main menu's game file (FieldsPart), makes a patch or
// a mod from an unchanged and a changed copy of the game (or from a step of the main menu's game
// file), applies a list of patches and mods to a game file as one change, and shows the history
// of the main menu's game file (HistoryPart), from which changes are undone, made again, gone
// back to or the original put back, each time showing what changes in the game's own terms
// before anything is written. Files dropped onto the window join the list of files to apply, but
// one mod dropped while the Fields part shows goes to its table.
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
    void makePatchFromOriginal();
    // Adds files to the end of the list of patches and mods to apply.
    void addToApplyList(const QStringList& paths);
    // Closes the window (Close, Escape, the title bar's close), first asking whether to save the
    // Fields part's edits not yet saved; the window stays open when the user cancels or the save
    // fails.
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether nothing unsaved stands in the way of closing, once the user has answered.
    bool mayClose();
    QWidget* createMakeTab();
    QWidget* createApplyTab();
    QLineEdit* addPathRow(QWidget* tab, int row, const char* name, const QString& caption,
                          const QString& filter);
    // The file whose name the files saved from the Make part take: the changed file, else the
    // game file.
    QString savedName() const;
    // Where to save, asked in the last folder of saves with fileName suggested; empty when the
    // user cancels.
    QString askSavePath(const QString& title, const QString& filter, const QString& suffix,
                        const QString& fileName);
    // The Make part's pair is the file before and after a step of the game file.
    void makeOfStep(const QByteArray& before, const QByteArray& after, const QString& name);
    void setPair(std::optional<PatchFiles::Pair> pair);
    void savePatch(PatchFiles::Format format);
    void saveMod();
    void saveCheckedPatchAsMod();
    // Asks for the mod's details and where to save it, and saves the mod of the two copies,
    // leaving out the fields that differ only in their padding; never over one of inputs.
    void saveModOf(const QByteArray& unchanged, const QByteArray& changed,
                   const QStringList& inputs);
    void showCheck();
    void chooseApplyFiles();
    void moveApplyItem(int step);
    void updateListButtons();
    void applyListChanged();
    QStringList applyPaths() const;
    void saveChangeList();
    void showOutcome(const std::optional<PatchError>& error, const QString& success);
    // A file saved is told in the status line; a failure in a message box.
    void showSaved(const std::optional<PatchError>& error, const QString& success);
    void tell(const QString& text);

    const QString gameFilePath_;
    QTabWidget* tabs_;
    FieldsPart* fieldsTab_;
    QWidget* makeTab_;
    QWidget* applyTab_;
    HistoryPart* historyTab_;
    QLineEdit* unchangedPath_;
    QLineEdit* changedPath_;
    QPushButton* compare_;
    QLabel* madeFrom_;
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
    QPushButton* saveCheckedMod_;
    QLabel* statusLine_;

    // The changed file the Make part was opened with, as an earlier run left it.
    QString rememberedChanged_;
    std::optional<PatchFiles::Pair> pair_;
    std::optional<PatchFiles::StackCheck> stack_;
};

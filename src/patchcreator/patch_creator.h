#pragma once

#include "patchfiles/patch_pipeline.h"
#include "widgets/screen_dialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The Patch Creator (window "patchcreator"), opened from the main menu's icon: makes a patch
// from an unchanged and a changed copy of the game, applies a patch to a game file, and puts
// back the original Korvane kept of the main menu's game file, each time showing what changes
// in the game's own terms before anything is written.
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

private:
    QWidget* createMakeTab();
    QWidget* createApplyTab();
    QWidget* createOriginalTab();
    void refreshOriginal();
    QLineEdit* addPathRow(QWidget* tab, int row, const char* name, const QString& caption,
                          const QString& filter, bool forSaving);
    void savePatch(PatchFiles::Format format);
    void saveChangeList();
    void showOutcome(const std::optional<PatchFiles::PatchError>& error, const QString& success);

    const QString gameFilePath_;
    QTabWidget* tabs_;
    QWidget* makeTab_;
    QWidget* originalTab_;
    QLineEdit* unchangedPath_;
    QLineEdit* changedPath_;
    QPushButton* compare_;
    QPlainTextEdit* madeChanges_;
    QPushButton* saveBps_;
    QPushButton* saveIps_;
    QPushButton* saveList_;
    QPushButton* copyList_;
    QLineEdit* patchPath_;
    QLineEdit* gamePath_;
    QLabel* verdict_;
    QPlainTextEdit* patchChanges_;
    QPushButton* apply_;
    QLabel* originalInfo_;
    QPlainTextEdit* originalChanges_;
    QPushButton* restore_;
    QPushButton* patchFromOriginal_;

    std::optional<PatchFiles::Pair> pair_;
    std::optional<PatchFiles::Check> check_;
};

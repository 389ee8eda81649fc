#pragma once

#include "fields/change_list.h"
#include "gamefile/file_error.h"
#include "history/game_history.h"
#include "history/vouched_original.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The Patch Creator's History part (objectName "historyTab"): the steps of the main menu's game
// file, newest first, and its original below them, each with its number, when it was made, what
// made it and how many changes it holds; the selected step's change list below (for the
// original: everything changed since it was kept). Undo, Redo and
// going back to a step are written through GameChange as steps of their own, after asking when
// something outside Korvane changed the places they write; a step's file before and after goes
// to the Make part; the kept original can be put back whole, or made again where the game file
// is gone.
class HistoryPart : public QWidget {
    Q_OBJECT
public:
    // windowTitle: the window's title, which names what made the steps written from here.
    HistoryPart(QString gameFilePath, QString windowTitle, QWidget* parent = nullptr);

    // Reads the history and the game file afresh: either may have changed since last shown.
    void refresh();

signals:
    // The game file before and after a step, to be saved as a patch or a mod; name says which
    // step of which file.
    void stepToMake(const QByteArray& before, const QByteArray& after, const QString& name);
    // The kept original, as the unchanged file of a patch of everything changed since.
    void patchFromOriginal();

public slots:
    void undo();
    void redo();
    void goBack();
    void makeOfStep();
    void restoreOriginal();

private:
    using Planner =
        std::function<FileResult<GameHistory::Plan>(const GameHistory&, const QByteArray&)>;
    // Plans a change of the history with planner on the file as it is now, asks before writing
    // over places changed outside Korvane, and writes it as a step made by action.
    void writePlan(const QString& action, const Planner& planner,
                   const std::function<QString(const StepCause&)>& done);
    // The number of the selected step (0: the original), if a row is selected.
    std::optional<int> selectedStep() const;
    void showSelectedChanges();
    void updateButtons();
    void restoreVouched();
    void tellRestored(const QString& game, const FileResult<std::optional<QByteArray>>& before);

    const QString gameFilePath_;
    const QString windowTitle_;
    std::optional<GameHistory> history_;
    // The kept original of a damaged history, when it can be vouched for: Restore reaches it.
    std::optional<VouchedOriginal::Vouched> vouched_;
    bool vouchedDiffers_ = false;  // from the file as it is now, or the file is gone
    bool fileThere_ = false;
    bool fileMissing_ = false;
    ChangeList sinceKept_;  // from the kept original to the file as it is now
    QLabel* info_;
    QTreeWidget* steps_;
    QPlainTextEdit* changes_;
    QPushButton* undo_;
    QPushButton* redo_;
    QPushButton* goBack_;
    QPushButton* makeOfStep_;
    QPushButton* restore_;
    QPushButton* patchFromOriginal_;
};

#pragma once

#include "history/change_game.h"
#include "mods/mod_plan.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

class FieldEditDelegate;
class FieldFilter;
class FieldTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The Patch Creator's Fields part (objectName "fieldsTab"): every field the catalogue knows, with
// its offsets, width and room left, its value in the kept original and now, and the step or mod
// that set it. Values are edited in the table with the screens' rules and saved together as one
// change of the game file; "Revert to original" puts the original's values back as edits; the
// selected rows can be saved as a mod. A mod opened (or dropped onto the window) shows beside the
// value now what it would make of each field, its conflicts marked, and is applied whole or
// without them. The saved-game names are shown, but lie in the index files, which the history
// does not cover, so they are renamed on their own screen.
class FieldsPart : public QWidget {
    Q_OBJECT
public:
    // windowTitle: the window's title, which names what made the steps written from here.
    FieldsPart(QString gameFilePath, QString windowTitle, QWidget* parent = nullptr);

    // Reads the game file, its history and the saved games' names afresh, keeping the edits
    // not yet saved.
    void refresh();
    // Shows the mod at path beside the values now; a file that is no mod is told and the last
    // mod shown stays.
    void openMod(const QString& path);

    // Ends an edit still being typed in the table, keeping its value as an edit; false, with the
    // reason shown beside it, when the value is refused and the edit stays open.
    bool finishEditing();
    bool hasUnsavedEdits() const;

    FieldTableModel* model() const { return model_; }
    FieldFilter* filter() const { return filter_; }

signals:
    // A save succeeded, as the sentence that tells it.
    void saved(const QString& told);

public slots:
    void save();
    void revertToOriginal();
    void saveSelectedAsMod();
    void chooseMod();
    void applyMod();
    void applyModWithoutConflicts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<int> selectedRows() const;
    // The keys of the fields selected, and of the current one; put back once the table is read
    // again, so that a save or a refresh keeps what the user selected.
    QStringList selectedKeys() const;
    void selectKeys(const QStringList& keys, const QString& current, int column);
    void updateCount();
    void updateButtons();
    void fillSourceFilter();
    void showModCells();
    // Writes what plan makes of the file opened for the change, as one step made by action
    // (changeGame); writeOver asks, with no lock held, whether to write over what the plan
    // found in the way. Gives whether it was written.
    bool writeChange(const QString& action,
                     const std::function<ChangePlan(const QByteArray& now, bool allowed)>& plan,
                     const std::function<bool()>& writeOver,
                     const QHash<QString, QString>& sourceByKey);

    const QString gameFilePath_;
    const QString windowTitle_;
    QByteArray game_;           // the file as the table last read it
    QByteArray originalBytes_;  // the kept original, empty when none is kept
    std::optional<Mods::SourcedMod> mod_;
    QString modPath_;

    FieldTableModel* model_;
    FieldFilter* filter_;
    FieldEditDelegate* delegate_;
    QLabel* info_;
    QLineEdit* search_;
    QCheckBox* changedOnly_;
    QComboBox* setBy_;
    QComboBox* screen_;
    QLabel* count_;
    QTableView* table_;
    QLabel* modInfo_;
    QPushButton* save_;
    QPushButton* revert_;
    QPushButton* saveAsMod_;
    QPushButton* openMod_;
    QPushButton* applyMod_;
    QPushButton* applyWithout_;
};

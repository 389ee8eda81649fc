#pragma once

#include "mods/field_table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

// The Fields part's table: one row for every field of the catalogue (Mods::fieldTable), in the
// catalogue's order, with the edits typed and not yet saved, and what a mod being looked at
// would make of each field. An edited row is bold and marked in the first column until it is
// saved or its edit is dropped.
class FieldTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kEdited,
        kScreen,
        kLabel,
        kKey,
        kOriginal,
        kNow,
        kWithMod,
        kSource,
        kRoomLeft,
        kWidth,
        kOffsets,
        kColumnCount
    };

    // What a mod would make of one field: the value the file would hold after it, or on a
    // conflict the value the mod brings, with the value it expects and the one the file holds.
    struct ModCell {
        QString value;
        bool conflict = false;
        QString expects;
        QString holds;
    };

    // The row of this model a cell belongs to, through any proxy.
    static constexpr int kRowRole = Qt::UserRole;

    explicit FieldTableModel(QObject* parent = nullptr);

    // The rows read afresh. An edit typed before stays while the field holds something else.
    void setRows(QList<Mods::FieldRow> rows);
    const Mods::FieldRow& fieldRow(int row) const { return rows_.at(row); }

    // The edit typed for a row, if any, and the value the row shows (the edit, else the value
    // now).
    const std::optional<QString>& pending(int row) const { return pending_.at(row); }
    // What the file held when the row's edit was first typed, however often the table has read
    // the file since: a save expects to find it there still, so that nothing changed on disk
    // meanwhile is written over unasked.
    const QString& editedFrom(int row) const { return editedFrom_.at(row); }
    QString shownValue(int row) const;
    // Why value cannot go into the row's field (the screens' reason), or an empty text.
    QString editProblem(int row, const QString& value) const;
    // Sets an edit for the row; an edit back to the value now is no edit. False, with nothing
    // changed, where the row cannot be edited or the value has a problem.
    bool setPending(int row, const QString& value);
    void clearPending();
    QList<int> pendingRows() const;

    // One cell a row (none for a field the mod leaves alone), or an empty list for no mod.
    void setModCells(QList<std::optional<ModCell>> cells);
    const std::optional<ModCell>& modCell(int row) const;

    // Everything a search looks through, in lower case: screen, label, key and the values.
    const QString& searchText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // A cell of this table; Qt's views ask of the invalid index too, which is no cell.
    bool isCell(const QModelIndex& index) const;
    QVariant display(int row, int column) const;
    QVariant toolTip(int row, int column) const;
    std::optional<int> roomLeft(int row) const;
    QString madeSearchText(int row) const;
    void rowChanged(int row);

    QList<Mods::FieldRow> rows_;
    QList<std::optional<QString>> pending_;
    QStringList editedFrom_;
    QList<std::optional<ModCell>> modCells_;
    // By row, made when a search first needs it; empty until then.
    mutable QStringList searchTexts_;
};

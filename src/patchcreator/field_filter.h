#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class FieldTableModel;

// Which rows of the Fields part's table show: those whose screen, label, key or values hold the
// search text (in any letter case), and, where asked, only those whose value changed since the
// kept original, those a given mod or patch set, or those of one screen.
class FieldFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FieldFilter(FieldTableModel* fields, QObject* parent = nullptr);

    void setSearch(const QString& text);
    void setChangedOnly(bool changedOnly);
    // The name of a mod or patch as the history names it; empty for any.
    void setSetBy(const QString& source);
    // A window's objectName ("english"); empty for any.
    void setScreen(const QString& screen);
    // Whether any of the above leaves rows out.
    bool filtering() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    FieldTableModel* fields_;
    QString search_;  // lower case
    bool changedOnly_ = false;
    QString setBy_;
    QString screen_;
};

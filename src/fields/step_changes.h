#pragma once

#include "fields/change_list.h"
#include "history/history_step.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// A step's change list: what differs between the file before and after, named as the change
// list names it (listChanges), each line with its field's key, offset and values before
// and after and, where sourceByKey names one, the mod or patch that set the field. Fields that
// differ only in their padding (differsOnlyInPadding) are left out.
QList<StepChange> stepChanges(QByteArrayView before, QByteArrayView after,
                              const QHash<QString, QString>& sourceByKey = {});

// The same, from the change list already made between before and after (listChanges, every
// field listed), so that it is made once for what is printed, recorded and summed up.
QList<StepChange> stepChangesOf(const QList<Change>& listed, QByteArrayView before,
                                QByteArrayView after,
                                const QHash<QString, QString>& sourceByKey = {});

// The fields a range of the file lies in, as the change list names them ("English leagues /
// Premier league"), joined with ", "; bytes outside every field by their position ("bytes at
// 0x1a2b"). For telling where a file was changed outside Korvane.
QString rangeName(qint64 offset, qint64 length);

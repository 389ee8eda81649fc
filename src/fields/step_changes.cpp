#include "fields/step_changes.h"

#include "fields/change_list.h"

QList<StepChange> stepChanges(QByteArrayView before, QByteArrayView after,
                              const QHash<QString, QString>& sourceByKey) {
    QList<StepChange> named;
    for (const Change& change : listChanges(before, after)) {
        named.append({change.key, change.text, sourceByKey.value(change.key)});
    }
    return named;
}

#include "refusal_tip.h"

#include <QToolTip>
#include <QWidget>

void showRefusalTip(QWidget* box, const QString& message) {
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), message, box);
}

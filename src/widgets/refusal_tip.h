#pragma once

#include <QString>

class QWidget;

// Tells the user, next to the box, why what they typed or pasted was not taken.
void showRefusalTip(QWidget* box, const QString& message);

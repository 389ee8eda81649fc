#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

// The names of the windows a user can see, in name order.
inline QStringList openWindows() {
    QStringList names;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            names.append(widget->objectName());
        }
    }
    names.sort();
    return names;
}

inline QWidget* openWindow(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == name) {
            return widget;
        }
    }
    return nullptr;
}

inline void closeAllWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->close();
    }
}

#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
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

// The windows a test left open, by name; they are closed, and those that delete themselves on
// closing are gone, so the next test starts with none.
inline QStringList closeWindowsLeftOpen() {
    QStringList left = openWindows();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->close();
    }
    QTest::qWait(0);
    return left;
}

// For a GUI test's cleanup(): a test that leaves a window open fails, naming the windows.
#define VERIFY_NO_WINDOW_LEFT_OPEN()                                                           \
    do {                                                                                       \
        const QStringList left = closeWindowsLeftOpen();                                       \
        QVERIFY2(left.isEmpty(),                                                               \
                 qPrintable(QStringLiteral("left open: ") + left.join(QStringLiteral(", ")))); \
    } while (false)

#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Types text as key presses that carry it, one character each. QTest::keyClicks takes Latin-1
// only, and the boxes must be tried with characters beyond it.
inline void typeText(QWidget* widget, const QString& text) {
    for (QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

// What a test's ModalDriver does with the window that asks a mod's details: types name into its
// name box and presses Enter. Any other window (a message) is closed.
inline std::function<void(QWidget*)> namingTheMod(const QString& name) {
    return [name](QWidget* modal) {
        auto* box = modal->findChild<QLineEdit*>(QStringLiteral("modName"));
        if (!box) {
            modal->close();
            return;
        }
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

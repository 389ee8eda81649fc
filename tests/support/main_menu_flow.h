#pragma once

#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Reaches the main menu as a user does: the file selection opens in the game file's folder,
// the file is chosen and confirmed, and the file selection closes. Returns the main menu, or
// nullptr when the way there failed or another window is still open.
inline MainMenu* openMainMenuOn(const QString& gameFilePath) {
    const QFileInfo game(gameFilePath);
    if (!QDir::setCurrent(game.path())) {
        return nullptr;
    }
    QPointer<OpenForm> form = newFileSelection();
    form->show();
    auto* files = form->findChild<QListWidget*>(QStringLiteral("filFiles"));
    const QList<QListWidgetItem*> found = files->findItems(game.fileName(), Qt::MatchExactly);
    if (found.isEmpty()) {
        return nullptr;
    }
    files->setCurrentItem(found.first());
    MessageBox::Recorder messages;
    form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    if (!QTest::qWaitFor([&] { return form.isNull(); }) ||
        openWindows() != QStringList({QStringLiteral("main")})) {
        return nullptr;
    }
    return qobject_cast<MainMenu*>(openWindow(QStringLiteral("main")));
}

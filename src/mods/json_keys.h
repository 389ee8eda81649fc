#pragma once

#include <QByteArrayView>
#include <QStringList>

// QJsonDocument keeps the last of two values given under one key and says nothing, so a mod
// that sets "new" twice in one entry would quietly lose one. This scan of the JSON text finds
// every such key before the document is parsed: one problem each, naming the object's place
// ("changes[2].new: ...").
QStringList repeatedKeys(QByteArrayView json);

#pragma once

#include "mods/mod_error.h"

#include <QByteArrayView>
#include <QList>

// QJsonDocument keeps the last of two values given under one key and says nothing, so a mod
// that sets "new" twice in one entry would quietly lose one. The events of a second parser
// (nlohmann's, as it reads the text) find every such key in a document Qt's parser accepted: one
// problem each, naming the object's place ("changes[2].new: ...").
QList<Mods::ModProblem> repeatedKeys(QByteArrayView json);

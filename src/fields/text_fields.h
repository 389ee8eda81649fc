#pragma once

#include "gamefile/box_text.h"
#include "gamefile/field.h"

#include <QList>
#include <QString>

// One text of the game file that a text screen edits, in the screen's load and save order.
struct TextField {
    QString box;    // objectName of its box
    QString label;  // the label beside the box
    QString name;   // how a failed save or a change list names the field
    Field field;
    BoxKind kind = BoxKind::Line;
};

// The texts of one screen: its window's objectName and caption, and its fields in order.
struct TextScreenFields {
    QString window;
    QString caption;
    QList<TextField> fields;
};

// The four text screens: game info, credits, fan club, startup pictures.
const QList<TextScreenFields>& textScreenFields();
const TextScreenFields& textScreenFields(const QString& window);

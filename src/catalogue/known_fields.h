#pragma once

#include "box_text.h"
#include "field.h"

#include <QList>
#include <QString>

// Every text field the editor's screens edit, in screen order and each screen's table order:
// the nine country screens, then the four text screens. The same tables the screens are
// built from, so a tool that lists or changes fields agrees with the screens.
struct KnownTextField {
    QString screen;       // the window's objectName: "english", "credits"
    QString screenTitle;  // its caption: "English leagues", "Credits"
    QString box;          // the box's objectName: "Text5"
    QString label;        // how the field is named: "Premier league", "Quit message"
    Field field;
    BoxLines lines = BoxLines::Single;
    // The screen fills the box one character at a time, so zero bytes are skipped rather
    // than ending the text.
    bool skipsZeroBytes = false;
};

const QList<KnownTextField>& knownTextFields();

#pragma once

#include "gamefile/box_text.h"
#include "gamefile/field.h"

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

    // What the field's box shows once its screen has loaded fieldText, the field's bytes as
    // read: cut at the first zero byte (or with zero bytes skipped), at most the field's
    // width, control bytes as pictures and, in a multi-line box, CR LF as a line break.
    QString boxText(const QString& fieldText) const;
    // What saving a box that shows boxText writes into the field: the inverse of boxText.
    QString fieldText(const QString& boxText) const;
    // "english.Text5": how a mod file and the command-line tool name the field.
    QString key() const { return screen + QLatin1Char('.') + box; }
};

const QList<KnownTextField>& knownTextFields();

// The field a screen's box shows, or nullptr when the screen has no such box.
const KnownTextField* findKnownTextField(const QString& screen, const QString& box);

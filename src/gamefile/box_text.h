#pragma once

#include <QString>

// How a field's text looks in a text box, and back. A single-line box shows every byte
// 1 to 31 as its Control Pictures character (U+2401 to U+241F), so nothing is hidden and a
// text saved unedited gives back the bytes it held. A multi-line box shows the pair CR LF as a
// line break ('\n' in the box) and every other byte 1 to 31 as its picture.
enum class BoxLines { Single, Multi };

// The kind of box a screen shows a field in: one line, or several with the key that starts a
// new one. A character line is filled one character at a time, as the screen that owns it
// does, so a zero byte is skipped rather than ending the text.
enum class BoxKind { Line, CharacterLine, LinesOnEnter, LinesOnCtrlEnter };

BoxLines linesOf(BoxKind kind);

namespace BoxText {

QString fromField(const QString& fieldText, BoxLines lines);
QString toField(const QString& boxText, BoxLines lines);

// The bytes a box text takes in the file: a line break of a multi-line box counts two.
int byteLength(const QString& boxText, BoxLines lines);

// Whether a character may stand in a box: one the code page can write, a picture of a
// control byte, or (multi-line) a line break.
bool accepts(QChar character, BoxLines lines);

// A text put into a box by the screen: cut before its first zero byte, then to the width.
QString cutToBox(const QString& fieldText, int width);

// The field text a box of this kind holds once its screen has put fieldText, the field's
// bytes as read, into it: cut at the first zero byte (or with zero bytes skipped), then to the
// width.
QString loaded(const QString& fieldText, int width, BoxKind kind);
// What that box then shows: control bytes as pictures and, in a multi-line box, CR LF as a
// line break.
QString shown(const QString& fieldText, int width, BoxKind kind);

}  // namespace BoxText

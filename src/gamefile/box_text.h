#pragma once

#include <QString>

// How a field's text looks in a text box, and back. A single-line box shows every byte
// 1 to 31 as its Control Pictures character (U+2401 to U+241F), so nothing is hidden and a
// text saved unedited gives back the bytes it held. A multi-line box shows the pair CR LF as a
// line break ('\n' in the box) and every other byte 1 to 31 as its picture.
enum class BoxLines { Single, Multi };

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

}  // namespace BoxText

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Mods {

// JSON as the editor writes it, mods and the tool's output alike: Qt escapes the C0 controls in
// a string but writes DEL and the C1 controls as they are (a text may hold the code page's
// undefined bytes, which decode to C1 controls); escaped too, the document means the same and
// nothing in it can act on a terminal it is shown on. They stand only inside strings, so
// escaping them wherever they stand keeps the document valid.
QByteArray withControlsEscaped(const QByteArray& json);

// Where a byte offset of a UTF-8 text stands as an editor shows it: "line 3, column 14", both
// counted from 1, the column in characters. For a parser's error offset (QJsonParseError).
QString placeInText(QByteArrayView text, qsizetype offset);

}  // namespace Mods

/*
 * Prepares JSON text for showing: one function escapes control characters in it, the other turns a
 * byte offset into a line and column.
 */
#include "mods/json_text.h"

#include <QCoreApplication>

#include <algorithm>

#include <QString>

namespace Mods {

QByteArray withControlsEscaped(const QByteArray& json) {
    const QString text = QString::fromUtf8(json);
    QString escaped;
    escaped.reserve(text.size());
    for (QChar character : text) {
        const char16_t code = character.unicode();
        if (code >= 0x7F && code < 0xA0) {
            escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        } else {
            escaped += character;
        }
    }
    return escaped.toUtf8();
}

QString placeInText(QByteArrayView text, qsizetype offset) {
    const QByteArrayView before = text.first(std::clamp<qsizetype>(offset, 0, text.size()));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    // A character is counted at its first byte: the bytes that continue one are 10xxxxxx.
    const QByteArrayView line = before.sliced(lineStart);
    const auto column = std::ranges::count_if(
        line, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
    return QCoreApplication::translate("JsonText", "line %1, column %2")
        .arg(before.count('\n') + 1)
        .arg(column + 1);
}

}  // namespace Mods

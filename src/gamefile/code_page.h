#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The game's single-byte code page: Windows code page 1252. The five bytes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control characters of the
// same value, so every byte maps to one character and back unchanged.
namespace CodePage {

QChar toChar(uchar byte);
std::optional<uchar> toByte(QChar character);
bool canWrite(QChar character);

// One character per byte; a zero byte becomes the character with code 0.
QString decode(const QByteArray& bytes);
// One byte per character, or nothing when a character is outside the code page.
std::optional<QByteArray> encode(const QString& text);
// The first character of text that the code page cannot hold, if any.
std::optional<QChar> firstUnwritable(const QString& text);

}  // namespace CodePage

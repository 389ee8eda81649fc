/*
 * Turns file bytes into QString characters and back, one for one, using a table for bytes 0x80 to
 * 0x9F and equal codes elsewhere. The whole-text functions go through the single-character ones,
 * so encode, canWrite and firstUnwritable agree on what can be written.
 */
#include "gamefile/code_page.h"

#include <array>

namespace {

// Bytes 0x80 to 0x9F; every other byte is the character of the same code.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace

namespace CodePage {

QChar toChar(uchar byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return QChar(kHighControls[byte - 0x80]);
    }
    return QChar(byte);
}

std::optional<uchar> toByte(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<uchar>(code);
    }
    // The table is searched backwards: the index plus 0x80 is the byte. U+20AC is found at index 0
    // and gives 0x80, while U+0080 is not in the table and so has no byte.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code) {
            return static_cast<uchar>(0x80 + i);
        }
    }
    return std::nullopt;
}

bool canWrite(QChar character) {
    return toByte(character).has_value();
}

QString decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        text.append(toChar(static_cast<uchar>(byte)));
    }
    return text;
}

std::optional<QByteArray> encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar character : text) {
        const std::optional<uchar> byte = toByte(character);
        if (!byte) {
            // One unwritable character drops the whole result, so a caller never receives part of
            // a text. An empty text gives an empty array, not nothing.
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<QChar> firstUnwritable(const QString& text) {
    for (QChar character : text) {
        if (!canWrite(character)) {
            return character;
        }
    }
    return std::nullopt;
}

}  // namespace CodePage

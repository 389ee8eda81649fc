/*
 * Converts between a path's bytes and a QString. decode walks the bytes, turning each valid UTF-8
 * sequence into its character and any other byte into one code unit from U+DC80 to U+DCFF; encode
 * cuts the string at such units, writing the text between them as UTF-8 and each unit as its
 * single byte.
 */
#include "gamefile/system_path.h"

namespace SystemPath {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence that starts at bytes[at], or 0 when there is none:
// overlong forms, surrogates and code points beyond U+10FFFF are not valid.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at, char32_t& codePoint) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid, and this check keeps the loop from
    // reading past the end.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: C3 A4 starts with 3 and gives (3 << 6) | 0x24 = 0xE4.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // C0 AF would give 0x2F, below the 0x80 a two-byte form must reach, so it is refused.
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) {
        return 0;
    }
    return length;
}

bool isEscape(char16_t unit) {
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

}  // namespace

QString decode(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const qsizetype length = sequenceLength(bytes, at, codePoint);
        if (length == 0) {
            // The byte E4 becomes U+DCE4. Only this one byte is passed over, so a valid sequence
            // right after it is still recognised.
            path.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        const char32_t one[] = {codePoint};
        path.append(QString::fromUcs4(one, 1));
        at += length;
    }
    return path;
}

QByteArray encode(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    // Runs one step past the last unit so that the text after the last escape is written too.
    for (qsizetype at = 0; at <= path.size(); ++at) {
        if (at < path.size() && !isEscape(path.at(at).unicode())) {
            continue;
        }
        bytes.append(QStringView(path).mid(start, at - start).toUtf8());
        if (at < path.size()) {
            bytes.append(char(path.at(at).unicode() - kEscapeBase));
        }
        start = at + 1;
    }
    return bytes;
}

}  // namespace SystemPath

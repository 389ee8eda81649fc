/*
 * Converts a game field's text to what an edit box shows, and back. On loading, the text is cut to
 * its box and then its control bytes become visible pictures; toField reverses the pictures on the
 * way back. A line break in a multi-line box is one character on screen but a CR LF pair in the
 * field, so lengths are counted in field bytes.
 */
#include "gamefile/box_text.h"

#include "gamefile/code_page.h"

namespace {

// Control byte n is shown as 0x2400 + n: 0x0D becomes 0x240D, and subtracting the base gives 0x0D
// back.
constexpr char16_t kPictureBase = 0x2400;
constexpr QChar kCR = QChar(0x0D);
constexpr QChar kLF = QChar(0x0A);

bool isControlByte(QChar character) {
    return character.unicode() >= 1 && character.unicode() < 32;
}

// The base itself is excluded, so toField never turns a picture into a zero byte, where a box
// could stop reading.
bool isControlPicture(QChar character) {
    return character.unicode() > kPictureBase && character.unicode() < kPictureBase + 32;
}

QChar picture(QChar control) {
    return QChar(char16_t(kPictureBase + control.unicode()));
}

QChar control(QChar picture) {
    return QChar(char16_t(picture.unicode() - kPictureBase));
}

}  // namespace

namespace BoxText {

QString fromField(const QString& fieldText, BoxLines lines) {
    QString shown;
    shown.reserve(fieldText.size());
    for (qsizetype i = 0; i < fieldText.size(); ++i) {
        const QChar character = fieldText.at(i);
        // Only a complete pair becomes a line break. A lone CR or LF becomes a picture, so toField
        // restores that same single byte.
        if (lines == BoxLines::Multi && character == kCR && i + 1 < fieldText.size() &&
            fieldText.at(i + 1) == kLF) {
            shown.append(QChar(u'\n'));
            ++i;
        } else if (isControlByte(character)) {
            shown.append(picture(character));
        } else {
            shown.append(character);
        }
    }
    return shown;
}

QString toField(const QString& boxText, BoxLines lines) {
    QString text;
    text.reserve(boxText.size());
    for (QChar character : boxText) {
        if (lines == BoxLines::Multi && character == QChar(u'\n')) {
            text.append(kCR);
            text.append(kLF);
        } else if (isControlPicture(character)) {
            text.append(control(character));
        } else {
            text.append(character);
        }
    }
    return text;
}

int byteLength(const QString& boxText, BoxLines lines) {
    int length = 0;
    for (QChar character : boxText) {
        // In a multi-line box "ab", a break and "cd" count as 6, not 5.
        length += (lines == BoxLines::Multi && character == QChar(u'\n')) ? 2 : 1;
    }
    return length;
}

bool accepts(QChar character, BoxLines lines) {
    if (lines == BoxLines::Multi && character == QChar(u'\n')) {
        return true;
    }
    if (character.unicode() == 0 || isControlByte(character)) {
        return false;
    }
    return isControlPicture(character) || CodePage::canWrite(character);
}

QString cutToBox(const QString& fieldText, int width) {
    const qsizetype zero = fieldText.indexOf(QChar(u'\0'));
    return fieldText.left(zero < 0 ? width : std::min<qsizetype>(zero, width));
}

QString loaded(const QString& fieldText, int width, BoxKind kind) {
    if (kind != BoxKind::CharacterLine) {
        return cutToBox(fieldText, width);
    }
    QString characters = fieldText;
    // Zero bytes go before the cut, so width counts only the characters that remain.
    characters.remove(QChar(u'\0'));
    return characters.left(width);
}

QString shown(const QString& fieldText, int width, BoxKind kind) {
    return fromField(loaded(fieldText, width, kind), linesOf(kind));
}

}  // namespace BoxText

BoxLines linesOf(BoxKind kind) {
    return kind == BoxKind::Line || kind == BoxKind::CharacterLine ? BoxLines::Single
                                                                   : BoxLines::Multi;
}

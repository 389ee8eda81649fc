/*
 * Swaps control characters one for one before text is printed, so the length stays the same and a
 * file name or argument cannot steer the terminal.
 */
#include "cli/terminal_text.h"

#include <QDir>
#include <QStringList>

namespace {

constexpr char16_t kFirstPicture = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

// The pictures lie in the same order as the codes below 0x20, so adding is enough: escape, 0x1B,
// becomes 0x241B. Delete lies outside that run and has its own constant.
QChar shownCharacter(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x20) {
        return QChar(char16_t(kFirstPicture + code));
    }
    if (code == 0x7F) {
        return QChar(kDeletePicture);
    }
    if (code >= 0x80 && code < 0xA0) {
        return QChar(QChar::ReplacementCharacter);
    }
    return character;
}

QString shown(const QString& text, bool keepLayout) {
    QString safe = text;
    for (QChar& character : safe) {
        if (!keepLayout || (character != QLatin1Char('\n') && character != QLatin1Char('\t'))) {
            character = shownCharacter(character);
        }
    }
    return safe;
}

}  // namespace

QString terminalSafe(const QString& text) {
    return shown(text, false);
}

QString terminalText(const QString& text) {
    return shown(text, true);
}

QString terminalLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += terminalSafe(line) + QLatin1Char('\n');
    }
    return text;
}

QString shownPath(const QString& path) {
    return terminalSafe(QDir::toNativeSeparators(path));
}

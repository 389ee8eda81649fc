#include "cli/terminal_text.h"

#include <QStringList>

QString terminalSafe(const QString& text) {
    QString safe = text;
    for (QChar& character : safe) {
        const char16_t code = character.unicode();
        if (code < 0x20) {
            character = QChar(char16_t(0x2400 + code));
        } else if (code == 0x7F) {
            character = QChar(u'\u2421');
        } else if (code >= 0x80 && code < 0xA0) {
            character = QChar(QChar::ReplacementCharacter);
        }
    }
    return safe;
}

QString terminalSafeLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = terminalSafe(line);
    }
    return lines.join(QLatin1Char('\n'));
}

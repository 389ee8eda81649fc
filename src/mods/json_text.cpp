#include "mods/json_text.h"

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

}  // namespace Mods

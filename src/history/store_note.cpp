/*
 * Turns a kept original's identity into JSON text, checks such text when it comes back, and
 * compares bytes with what it recorded. The functions share no state and touch no file: what make
 * returns goes to read with the same key, and the result to holds with the copy's bytes. A note
 * that passes read says nothing yet about the copy itself.
 */
#include "history/store_note.h"

#include "gamefile/system_path.h"
#include "history/history_step.h"
#include "history/store_layout.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace StoreNote {

namespace {

QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

QByteArray make(const QString& key, const QByteArray& bytes) {
    const QJsonObject note{
        {QStringLiteral("path"), key},
        {QStringLiteral("key"), QString::fromLatin1(SystemPath::encode(key).toHex())},
        {QStringLiteral("kept"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("size"), bytes.size()},
        {QStringLiteral("sha256"), QString::fromLatin1(sha256Of(bytes).toHex())},
        {QStringLiteral("xxh128"), QString::fromLatin1(fileMarkOf(bytes).checksum)},
    };
    return QJsonDocument(note).toJson();
}

std::optional<KeptOriginal> read(const QByteArray& note, const QString& key) {
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(note, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject fields = document.object();
    // The note's "key" holds the path's bytes, which a JSON text cannot always carry; notes
    // written before it was added name the path alone.
    const QJsonValue bytes = fields.value(QStringLiteral("key"));
    // A "key" that is a string decides alone, even where "path" would match.
    if (bytes.isString()
            ? QByteArray::fromHex(bytes.toString().toLatin1()) != SystemPath::encode(key)
            : fields.value(QStringLiteral("path")).toString() != key) {
        return std::nullopt;
    }
    // A missing size becomes -1 and a missing checksum empty, for the check below to turn away; an
    // unreadable time passes as an invalid date.
    KeptOriginal original{
        key,
        StoreLayout::copyOf(key),
        QDateTime::fromString(fields.value(QStringLiteral("kept")).toString(), Qt::ISODate),
        fields.value(QStringLiteral("size")).toInteger(-1),
        QByteArray::fromHex(fields.value(QStringLiteral("sha256")).toString().toLatin1()),
        fields.value(QStringLiteral("xxh128")).toString().toLatin1()};
    // One checksum is enough. The two 32s count different things: SHA-256 is decoded from 64 hex
    // digits to 32 raw bytes, while xxh128 stays text of 32 digits.
    if (original.size < 0 || (original.sha256.size() != 32 && original.xxh128.size() != 32)) {
        return std::nullopt;
    }
    return original;
}

bool holds(const KeptOriginal& original, const QByteArray& bytes) {
    if (bytes.size() != original.size) {
        return false;
    }
    if (!original.xxh128.isEmpty()) {
        return fileMarkOf(bytes).checksum == original.xxh128;
    }
    return sha256Of(bytes) == original.sha256;
}

}  // namespace StoreNote

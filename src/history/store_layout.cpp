#include "history/store_layout.h"

#include "gamefile/system_path.h"
#include "history/kept_original.h"

#include <QCryptographicHash>

#include <algorithm>

namespace StoreLayout {

namespace {

const QString kStepFilePrefix = QStringLiteral("steps-");
const QString kStepFileSuffix = QStringLiteral(".jsonl");
constexpr int kStepFileDigits = 6;
constexpr int kFolderNameDigits = 32;

bool isHex(const QString& text, qsizetype digits) {
    return text.size() == digits && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

}  // namespace

QString folderOf(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(SystemPath::encode(key), QCryptographicHash::Sha256)
            .toHex()
            .left(kFolderNameDigits);
    return KeptOriginals::folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

bool isGameFolderName(const QString& name) {
    return isHex(name, kFolderNameDigits);
}

QString copiesFolder() {
    return KeptOriginals::folder() + QStringLiteral("/copies");
}

std::optional<QString> sharedCopyOf(const QByteArray& checksum) {
    const QString name = QString::fromLatin1(checksum);
    if (!isHex(name, kFolderNameDigits)) {
        return std::nullopt;
    }
    return copiesFolder() + u'/' + name + QStringLiteral(".exe");
}

QString copiesLockOf() {
    return copiesFolder() + QStringLiteral("/lock");
}

QString copyOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.exe");
}

std::optional<QString> keptCopyOf(const QString& key, int schema, const QByteArray& checksum) {
    return schema == 1 ? std::optional<QString>(copyOf(key)) : sharedCopyOf(checksum);
}

QString databaseOf(const QString& key) {
    return databaseIn(folderOf(key));
}

QString databaseIn(const QString& folder) {
    return folder + QStringLiteral("/history.sqlite");
}

QString recordOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.record.json");
}

QString noteOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.json");
}

int firstStepOfName(const QString& name) {
    if (name.size() != kStepFilePrefix.size() + kStepFileDigits + kStepFileSuffix.size() ||
        !name.startsWith(kStepFilePrefix) || !name.endsWith(kStepFileSuffix)) {
        return 0;
    }
    bool number = false;
    const int first = name.mid(kStepFilePrefix.size(), kStepFileDigits).toInt(&number);
    return number && first > 0 ? first : 0;
}

}  // namespace StoreLayout

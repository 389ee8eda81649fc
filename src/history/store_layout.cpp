#include "history/store_layout.h"

#include "gamefile/system_path.h"
#include "history/kept_original.h"

#include <QCryptographicHash>

namespace StoreLayout {

namespace {

const QString kStepFilePrefix = QStringLiteral("steps-");
const QString kStepFileSuffix = QStringLiteral(".jsonl");
constexpr int kStepFileDigits = 6;

}  // namespace

QString folderOf(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(SystemPath::encode(key), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return KeptOriginals::folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

QString copyOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/original.exe");
}

QString databaseOf(const QString& key) {
    return folderOf(key) + QStringLiteral("/history.sqlite");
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

#include "history/store_layout.h"

#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"

#include <QCryptographicHash>
#include <QDir>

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

// The user's data folder as the base-directory rules give it: XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share. A relative one is ignored, as those rules say, so the
// store never lands in whatever folder the program was started from.
QString dataHome() {
    const QByteArray set = qgetenv("XDG_DATA_HOME");
    if (set.startsWith('/')) {
        return SystemPath::decode(set);
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

}  // namespace

QString folder() {
    // Both programs keep their copies in one place, whatever each calls itself.
    return dataHome() + QStringLiteral("/korvane/originals");
}

QString keyPath(const QString& gamePath) {
    // Resolved from the path's own bytes: Qt's canonical path would turn the bytes of a folder
    // name that is no UTF-8 into one look-alike character, and give two such folders one key.
    const QString resolved = resolvedPath(gamePath);
    return resolved.startsWith(u'/') ? resolved
                                     : QDir::cleanPath(QDir::currentPath() + u'/' + resolved);
}

QString folderOf(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(SystemPath::encode(key), QCryptographicHash::Sha256)
            .toHex()
            .left(kFolderNameDigits);
    return folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

bool isGameFolderName(const QString& name) {
    return isHex(name, kFolderNameDigits);
}

QString copiesFolder() {
    return folder() + QStringLiteral("/copies");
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
    return recordIn(folderOf(key));
}

QString recordIn(const QString& folder) {
    return folder + QStringLiteral("/original.record.json");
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

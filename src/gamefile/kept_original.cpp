#include "gamefile/kept_original.h"

#include "gamefile/edition.h"
#include "gamefile/game_change.h"
#include "gamefile/locked_file.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace KeptOriginals {

namespace {

// A kept copy is as long as the file it keeps (kLargestGameFile at most); its note is a few
// lines.
constexpr qint64 kLargestNote = 64 * 1024;

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

QString basePath(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(SystemPath::encode(key), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

QByteArray digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString copyPathOf(const QString& key) {
    return basePath(key) + QStringLiteral(".exe");
}

QString notePathOf(const QString& key) {
    return basePath(key) + QStringLiteral(".json");
}

FileError notKept(const QString& path, const FileError& error) {
    // The path at fault names the folder already when it lies in it.
    const QString store = folder();
    if (error.path == store || error.path.startsWith(store + u'/')) {
        return FileError{path,
                         tr("no copy of the original could be kept: %1").arg(error.describe())};
    }
    return FileError{path, tr("no copy of the original could be kept in %1: %2")
                               .arg(QDir::toNativeSeparators(store), error.describe())};
}

}  // namespace

QString folder() {
    // Both programs keep their copies in one place, whatever each calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/korvane/originals");
}

QString keyPath(const QString& gamePath) {
    // Resolved from the path's own bytes: Qt's canonical path would turn the bytes of a folder
    // name that is no UTF-8 into one look-alike character, and give two such folders one key.
    const QString resolved = resolvedPath(gamePath);
    return resolved.startsWith(u'/') ? resolved
                                     : QDir::cleanPath(QDir::currentPath() + u'/' + resolved);
}

std::optional<KeptOriginal> find(const QString& gamePath) {
    // The note alone says an original was kept: a copy gone missing since is told when it is
    // read, rather than replaced unseen by the file as it is now.
    const QString key = keyPath(gamePath);
    const FileResult<QByteArray> note = readAtMost(notePathOf(key), kLargestNote);
    if (!note.ok()) {
        return std::nullopt;
    }
    const QJsonObject fields = QJsonDocument::fromJson(note.value()).object();
    // The note's "key" holds the path's bytes, which a JSON text cannot always carry; notes
    // written before it was added name the path alone.
    const QJsonValue bytes = fields.value(QStringLiteral("key"));
    if (bytes.isString()
            ? QByteArray::fromHex(bytes.toString().toLatin1()) != SystemPath::encode(key)
            : fields.value(QStringLiteral("path")).toString() != key) {
        return std::nullopt;
    }
    return KeptOriginal{
        key, copyPathOf(key),
        QDateTime::fromString(fields.value(QStringLiteral("kept")).toString(), Qt::ISODate),
        fields.value(QStringLiteral("size")).toInteger(-1),
        QByteArray::fromHex(fields.value(QStringLiteral("sha256")).toString().toLatin1())};
}

FileResult<bool> keep(const QString& gamePath, const QByteArray& bytes) {
    if (find(gamePath)) {
        return false;
    }
    const QString key = keyPath(gamePath);
    std::error_code made;
    std::filesystem::create_directories(SystemPath::encode(folder()).toStdString(), made);
    if (made) {
        return notKept(gamePath, FileError{folder(), QString::fromStdString(made.message())});
    }
    // The copy first: a note without its copy would claim an original that is not there.
    if (auto copied = replaceWholeFile(copyPathOf(key), bytes); !copied.ok()) {
        return notKept(gamePath, copied.error());
    }
    const QJsonObject note{
        {QStringLiteral("path"), key},
        {QStringLiteral("key"), QString::fromLatin1(SystemPath::encode(key).toHex())},
        {QStringLiteral("kept"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("size"), bytes.size()},
        {QStringLiteral("sha256"), QString::fromLatin1(digest(bytes).toHex())},
    };
    if (auto noted = replaceWholeFile(notePathOf(key), QJsonDocument(note).toJson()); !noted.ok()) {
        QFile::remove(copyPathOf(key));
        return notKept(gamePath, noted.error());
    }
    return true;
}

FileResult<bool> keepFile(const QString& gamePath) {
    if (find(gamePath)) {
        return false;
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return notKept(gamePath, file.error());
    }
    return keep(gamePath, file.value().bytes());
}

FileResult<QByteArray> read(const KeptOriginal& original) {
    FileResult<QByteArray> bytes = readAtMost(original.copyPath, kLargestGameFile);
    if (!bytes.ok()) {
        return FileError{original.copyPath,
                         tr("the kept copy cannot be read: %1").arg(bytes.error().reason)};
    }
    if (bytes.value().size() != original.size || digest(bytes.value()) != original.sha256) {
        return FileError{original.copyPath,
                         tr("the kept copy is damaged: it is no longer the file Korvane kept")};
    }
    return bytes;
}

FileResult<QByteArray> restore(const KeptOriginal& original, const QString& gamePath) {
    const FileResult<QByteArray> kept = read(original);
    if (!kept.ok()) {
        return kept.error();
    }
    FileResult<GameChange> game = GameChange::open(gamePath, GameChange::Expect::AnyLength);
    if (!game.ok()) {
        return game.error();
    }
    if (auto restored = game.value().write(kept.value(), QStringLiteral("restore"));
        !restored.ok()) {
        return restored.error();
    }
    return game.value().bytes();
}

FileResult<> forget(const KeptOriginal& original) {
    const QString key = original.gamePath;
    for (const QString& path : {notePathOf(key), copyPathOf(key)}) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            return FileError{path, file.errorString()};
        }
    }
    return {};
}

}  // namespace KeptOriginals

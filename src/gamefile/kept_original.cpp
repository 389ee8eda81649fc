#include "kept_original.h"

#include "locked_file.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace KeptOriginals {

namespace {

// Far more than any game file; a copy is as long as the file it keeps.
constexpr qint64 kLargestCopy = 16 * 1024 * 1024;
constexpr qint64 kLargestNote = 64 * 1024;

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

QString basePath(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

QString copyPathOf(const QString& key) {
    return basePath(key) + QStringLiteral(".exe");
}

QString notePathOf(const QString& key) {
    return basePath(key) + QStringLiteral(".json");
}

FileError notKept(const QString& path, const FileError& error) {
    return FileError{path, tr("no copy of the original could be kept in %1: %2")
                               .arg(QDir::toNativeSeparators(folder()), error.describe())};
}

}  // namespace

QString folder() {
    // Both programs keep their copies in one place, whatever each calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/korvane/originals");
}

QString keyPath(const QString& gamePath) {
    const QFileInfo info(gamePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

std::optional<KeptOriginal> find(const QString& gamePath) {
    const QString key = keyPath(gamePath);
    const FileResult<QByteArray> note = readAtMost(notePathOf(key), kLargestNote);
    if (!note.ok() || !QFileInfo::exists(copyPathOf(key))) {
        return std::nullopt;
    }
    const QJsonObject fields = QJsonDocument::fromJson(note.value()).object();
    if (fields.value(QStringLiteral("path")).toString() != key) {
        return std::nullopt;
    }
    return KeptOriginal{
        key, copyPathOf(key),
        QDateTime::fromString(fields.value(QStringLiteral("kept")).toString(), Qt::ISODate)};
}

FileResult<bool> keep(const QString& gamePath, const QByteArray& bytes) {
    if (find(gamePath)) {
        return false;
    }
    const QString key = keyPath(gamePath);
    if (!QDir().mkpath(folder())) {
        return notKept(gamePath, FileError{folder(), tr("the folder could not be made")});
    }
    // The copy first: a note without its copy would claim an original that is not there.
    if (auto copied = replaceWholeFile(copyPathOf(key), bytes); !copied.ok()) {
        return notKept(gamePath, copied.error());
    }
    const QJsonObject note{
        {QStringLiteral("path"), key},
        {QStringLiteral("kept"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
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
    FileResult<LockedFile> file = LockedFile::open(gamePath, kLargestCopy);
    if (!file.ok()) {
        return notKept(gamePath, file.error());
    }
    return keep(gamePath, file.value().bytes());
}

FileResult<QByteArray> read(const KeptOriginal& original) {
    FileResult<QByteArray> bytes = readAtMost(original.copyPath, kLargestCopy);
    if (bytes.ok() && bytes.value().size() > kLargestCopy) {
        return FileError{original.copyPath, tr("the copy is larger than any game file")};
    }
    return bytes;
}

FileResult<QByteArray> restore(const KeptOriginal& original, const QString& gamePath) {
    const FileResult<QByteArray> kept = read(original);
    if (!kept.ok()) {
        return kept.error();
    }
    FileResult<LockedFile> game = LockedFile::open(gamePath, kLargestCopy);
    if (!game.ok()) {
        return game.error();
    }
    if (game.value().bytes() != kept.value()) {
        if (auto replaced = game.value().replace(kept.value()); !replaced.ok()) {
            return replaced.error();
        }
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

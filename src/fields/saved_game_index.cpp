#include "fields/saved_game_index.h"

#include "gamefile/code_page.h"
#include "gamefile/game_file.h"
#include "gamefile/write_seam.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SavedGameIndex", text);
}

// An index that exists must be a regular file: a device or a pipe would take the name and keep
// nothing.
std::optional<FileError> kindProblem(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    if (std::optional<QString> kind = fileKindReason(status.st_mode)) {
        return FileError{path, *kind};
    }
    return std::nullopt;
}

FileResult<> writeAll(QFile& file, const QByteArray& bytes) {
    const qint64 written = file.write(bytes);
    if (written < 0) {
        return FileError{file.fileName(), file.errorString()};
    }
    if (written != bytes.size()) {
        return FileError{file.fileName(), shortWriteReason(written, bytes.size())};
    }
    return {};
}

}  // namespace

QString savedGameLabel(const SavedGameIndex& index, int entry) {
    return tr(index.label).arg(entry);
}

QString findSavedGameIndex(const QDir& folder, const SavedGameIndex& index) {
    const QString exact = QString::fromLatin1(index.readName);
    // System too: a device or a pipe under the name must be found, and refused, not passed by.
    const QStringList matches = folder.entryList({exact}, QDir::Files | QDir::System, QDir::Name);
    if (matches.isEmpty()) {
        return QString();
    }
    // Here two files can differ only in letter case, where the game's own system would see one.
    // The game names the file exactly so, so that spelling is the one its saved games belong to
    // and any other is most likely a stray copy. Loading and saving both come through here, so
    // whichever is chosen, the names shown are the names saved over.
    return folder.filePath(matches.contains(exact) ? exact : matches.first());
}

FileResult<QString> ReadSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry) {
    QByteArray field(kSavedGameNameWidth, '\0');
    const QString path = findSavedGameIndex(folder, index);
    if (path.isEmpty()) {
        return CodePage::decode(field);
    }
    if (auto kind = kindProblem(path)) {
        return *kind;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileError{path, file.errorString()};
    }
    const FilePos position = savedGameNamePosition(entry);
    if (file.size() > position.offset()) {
        if (!file.seek(position.offset())) {
            return FileError{path, file.errorString()};
        }
        const QByteArray stored = file.read(kSavedGameNameWidth);
        if (stored.size() !=
            std::min<qint64>(kSavedGameNameWidth, file.size() - position.offset())) {
            return FileError{path, file.errorString()};
        }
        field.replace(0, stored.size(), stored);
    }
    file.close();
    return CodePage::decode(field);
}

FileResult<> WriteSavedGameName(const QDir& folder, const SavedGameIndex& index, int entry,
                                const QString& name) {
    QString path = findSavedGameIndex(folder, index);
    if (path.isEmpty()) {
        path = folder.filePath(QString::fromLatin1(index.saveName));
    }
    const std::optional<QByteArray> bytes = CodePage::encode(name);
    if (!bytes) {
        return FileError{path, unwritableTextReason(name)};
    }
    if (bytes->size() > kSavedGameNameWidth) {
        return FileError{path, tr("the name \"%1\" does not fit the %2 bytes of a saved game's "
                                  "name")
                                   .arg(name)
                                   .arg(kSavedGameNameWidth)};
    }
    QByteArray field(kSavedGameNameWidth, '\0');
    field.replace(0, bytes->size(), *bytes);

    if (auto kind = kindProblem(path)) {
        return *kind;
    }
    const std::unique_ptr<QFile> file = WriteSeam::device(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return FileError{path, file->errorString()};
    }
    const qint64 offset = savedGameNamePosition(entry).offset();
    const qint64 size = file->size();
    // Writing past the end would leave what lies between to the file system.
    const QByteArray gap(std::max<qint64>(0, offset - size), '\0');
    if (!gap.isEmpty()) {
        if (!file->seek(size)) {
            return FileError{path, file->errorString()};
        }
        if (auto written = writeAll(*file, gap); !written.ok()) {
            return written;
        }
    }
    if (!file->seek(offset)) {
        return FileError{path, file->errorString()};
    }
    if (auto written = writeAll(*file, field); !written.ok()) {
        return written;
    }
    file->close();
    return {};
}

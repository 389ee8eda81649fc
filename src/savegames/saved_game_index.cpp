#include "saved_game_index.h"

#include "code_page.h"
#include "game_file.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SavedGameIndex", text);
}

}  // namespace

QString findSavedGameIndex(const QDir& folder, const SavedGameIndex& index) {
    const QString exact = QString::fromLatin1(index.readName);
    const QStringList matches = folder.entryList({exact}, QDir::Files, QDir::Name);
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

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return FileError{path, file.errorString()};
    }
    const qint64 offset = savedGameNamePosition(entry).offset();
    const qint64 size = file.size();
    // Writing past the end would leave what lies between to the file system.
    const QByteArray gap(std::max<qint64>(0, offset - size), '\0');
    if (!gap.isEmpty() && (!file.seek(size) || file.write(gap) != gap.size())) {
        return FileError{path, file.errorString()};
    }
    if (!file.seek(offset) || file.write(field) != field.size()) {
        return FileError{path, file.errorString()};
    }
    file.close();
    return {};
}

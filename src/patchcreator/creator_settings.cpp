/*
 * Reads and writes a few remembered values through QSettings, each under a fixed key. Every call
 * opens the settings file anew and lets go of it at the end of the statement, which also writes a
 * change out, so nothing is cached between calls. A value that was never kept reads as an empty
 * text or an invalid size.
 */
#include "patchcreator/creator_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace CreatorSettings {

namespace {

// The settings file is named afresh each time, so it follows the config folder the user's
// environment names now.
QSettings store() {
    return {QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                QStringLiteral("/korvane.conf"),
            QSettings::IniFormat};
}

QString keyOf(Folder kind) {
    switch (kind) {
        case Folder::GameFiles:
            return QStringLiteral("PatchCreator/gameFileFolder");
        case Folder::PatchesAndMods:
            return QStringLiteral("PatchCreator/patchFolder");
        case Folder::Saved:
            return QStringLiteral("PatchCreator/saveFolder");
    }
    return {};
}

const QString kChangedFile = QStringLiteral("PatchCreator/changedFile");
const QString kAuthor = QStringLiteral("PatchCreator/modAuthor");
const QString kWindowSize = QStringLiteral("PatchCreator/windowSize");

}  // namespace

QString folder(Folder kind) {
    return store().value(keyOf(kind)).toString();
}

void keepFolderOf(Folder kind, const QString& path) {
    // An empty path, as a cancelled file dialog gives, leaves the kept folder alone. The last part
    // of the path is taken as the file: "/a/b/c.txt" keeps "/a/b".
    if (!path.isEmpty()) {
        store().setValue(keyOf(kind), QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    }
}

QString suggestedSave(const QString& fileName) {
    const QString last = folder(Folder::Saved);
    // Without a kept folder the bare name is returned, which leaves the choice of folder to the
    // dialog.
    return last.isEmpty() ? fileName : QDir(last).filePath(fileName);
}

QString fileNameOf(const QString& text) {
    QString name = text.trimmed();
    for (QChar& character : name) {
        // Each refused character becomes one underscore, so "A/B: C" gives "A_B_ C". A text of
        // spaces alone gives an empty name.
        if (character.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(character)) {
            character = u'_';
        }
    }
    return name;
}

QString changedFile() {
    return store().value(kChangedFile).toString();
}

void setChangedFile(const QString& path) {
    store().setValue(kChangedFile, path);
}

QString author() {
    return store().value(kAuthor).toString();
}

void setAuthor(const QString& author) {
    store().setValue(kAuthor, author);
}

QSize windowSize() {
    return store().value(kWindowSize).toSize();
}

void setWindowSize(QSize size) {
    store().setValue(kWindowSize, size);
}

}  // namespace CreatorSettings

/*
 * Lists the mounted volumes as roots and finds the one that holds a path; a source set for tests
 * replaces the system's list until an empty one is set.
 */
#include "app/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

std::function<QStringList()>& testSource() {
    static std::function<QStringList()> source;
    return source;
}

// The slash keeps /mnt/ab from counting as inside /mnt/a; a root such as / already ends in one.
bool isWithin(const QString& path, const QString& root) {
    if (root.endsWith(QLatin1Char('/'))) {
        return path.startsWith(root) || path == root.chopped(1);
    }
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

namespace Drives {

QStringList roots() {
    if (testSource()) {
        return testSource()();
    }
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && !roots.contains(volume.rootPath())) {
            roots.append(volume.rootPath());
        }
    }
    roots.sort();
    return roots;
}

bool isReadable(const QString& root) {
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && QDir(root).isReadable();
}

QString driveOf(const QString& path, const QStringList& roots) {
    const QString cleanPath = QDir::cleanPath(path);
    QString best;
    for (const QString& root : roots) {
        // The longest root wins: /home/x lies within both / and /home, and gives /home. Without a
        // match the result stays empty.
        if (isWithin(cleanPath, root) && root.size() > best.size()) {
            best = root;
        }
    }
    return best;
}

void setSourceForTesting(std::function<QStringList()> source) {
    testSource() = std::move(source);
}

}  // namespace Drives

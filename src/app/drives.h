#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The "drives" of the file selection. On Linux these are the mounted volumes, each named by
// its mount point.
namespace Drives {

QStringList roots();
// Whether the drive's root can be listed: a drive with no medium, or one refused, cannot.
bool isReadable(const QString& root);
// The drive that holds path: the root that is its longest leading part.
QString driveOf(const QString& path, const QStringList& roots);

// Tests list their own drives, some of them unreadable; an empty source restores the real one.
void setSourceForTesting(std::function<QStringList()> source);

}  // namespace Drives

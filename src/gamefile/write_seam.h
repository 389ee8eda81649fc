#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <functional>
#include <memory>

// Every byte Korvane writes to a file passes through here: the field writes of the screens and
// the saved-game index through a QFile made here, the whole-file replace through write() and
// sync() on its descriptor, and its status looked at after an in-place write through status().
// Tests install hooks that fail like a full disk or a failing sync; an empty hook is the system's
// own call.
namespace WriteSeam {

struct Hooks {
    std::function<std::unique_ptr<QFile>(const QString& path)> device;
    std::function<qint64(int descriptor, const char* data, qint64 size)> write;
    std::function<int(int descriptor)> sync;
    std::function<int(int descriptor, struct stat* status)> status;
};

void install(Hooks replacement);

std::unique_ptr<QFile> device(const QString& path);
// As ::write: the bytes written, or -1 with errno set.
qint64 write(int descriptor, const char* data, qint64 size);
// Writes every byte of data at the descriptor's position through write(), again after an
// interruption. 0 when all is written; else the errno of the failure, or 0 with done short of
// the size where the system wrote nothing and gave no reason. done counts the bytes written.
int writeAll(int descriptor, const char* data, qint64 size, qint64& done);
// As ::fsync (the data and the owner and mode given to a new file): 0, or -1 with errno set.
int sync(int descriptor);
// As ::fstat, of a file just written: 0, or -1 with errno set.
int status(int descriptor, struct stat* status);

}  // namespace WriteSeam

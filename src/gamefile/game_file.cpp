/*
 * Reads and writes byte runs in one game file, which stays exclusively locked from open() until
 * close() or destruction. Each transfer passes checkRange first, which also refuses when nothing
 * is open, then seeks and moves the bytes. Reads can come back decoded as text, while writes take
 * bytes that are already encoded.
 */
#include "gamefile/game_file.h"

#include "gamefile/code_page.h"
#include "gamefile/file_lock.h"
#include "gamefile/write_seam.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

GameFile::GameFile(QString path) : path_(std::move(path)) {}

GameFile::~GameFile() {
    close();
}

FileResult<> GameFile::open() {
    // flock belongs to each opening, so a lock still held from an earlier open() would make this
    // one wait on itself.
    close();
    const FileResult<int> descriptor =
        FileLock::openLocked(path_, O_RDWR, FileLock::Kind::Exclusive);
    if (!descriptor.ok()) {
        return descriptor.error();
    }
    auto file = WriteSeam::device(path_);
    // The device closes the descriptor once it has opened it; until then this method must.
    // Unbuffered, so a failed write shows at the write itself rather than at a later flush.
    if (!file->open(descriptor.value(), QIODevice::ReadWrite | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(descriptor.value());
        return failure(file->errorString());
    }
    file_ = std::move(file);
    return {};
}

void GameFile::close() {
    if (file_) {
        file_->close();
        file_.reset();
    }
}

FileResult<> GameFile::checkRange(FilePos position, qint64 width) const {
    if (!file_) {
        return failure(QCoreApplication::translate("GameFile", "the file is not open"));
    }
    const qint64 size = file_->size();
    // In a 100-byte file, position 98 has offset 97: width 3 just fits, width 4 is refused.
    if (position.value < 1 || width < 0 || position.offset() + width > size) {
        return failure(QCoreApplication::translate(
                           "GameFile",
                           "the file is %1 bytes long, too short for the %2 bytes at %3; it may "
                           "have been changed since it was chosen")
                           .arg(size)
                           .arg(width)
                           .arg(hexPosition(position)));
    }
    return {};
}

FileResult<QByteArray> GameFile::ReadFieldBytes(FilePos position, int width) {
    if (auto range = checkRange(position, width); !range.ok()) {
        return range.error();
    }
    if (!file_->seek(position.offset())) {
        return failure(file_->errorString());
    }
    QByteArray bytes = file_->read(width);
    // A short read counts as a failure, so a successful result holds exactly width bytes.
    if (bytes.size() != width) {
        return failure(file_->errorString());
    }
    return bytes;
}

FileResult<QString> GameFile::ReadFieldText(FilePos position, int width) {
    FileResult<QByteArray> bytes = ReadFieldBytes(position, width);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return CodePage::decode(bytes.value());
}

FileResult<> GameFile::WriteFieldBytes(FilePos position, const QByteArray& bytes) {
    if (auto range = checkRange(position, bytes.size()); !range.ok()) {
        return range.error();
    }
    if (!file_->seek(position.offset())) {
        return failure(file_->errorString());
    }
    const qint64 written = file_->write(bytes);
    if (written < 0) {
        return failure(file_->errorString());
    }
    // A short count brings no system reason, so the message gives both counts; bytes already
    // written stay in the file.
    if (written != bytes.size()) {
        return failure(shortWriteReason(written, bytes.size()));
    }
    return {};
}

QString unwritableTextReason(const QString& text) {
    // The question mark stands in only when every character is writable.
    const QChar character = CodePage::firstUnwritable(text).value_or(QChar(u'?'));
    return QCoreApplication::translate("GameFile",
                                       "the text \"%1\" holds \"%2\", which the game cannot store")
        .arg(text, character);
}

FileError GameFile::failure(const QString& reason) const {
    return FileError{path_, reason};
}

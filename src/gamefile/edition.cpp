#include "edition.h"

#include <QFile>

#include <filesystem>
#include <system_error>

Edition editionOfLength(qint64 length) {
    switch (length) {
        case kEdition16Length:
            return Edition::Edition16;
        case kEdition8Length:
            return Edition::Edition8;
        default:
            return Edition::Other;
    }
}

FileResult<Edition> editionOf(const QString& path) {
    const std::filesystem::path filePath(QFile::encodeName(path).toStdString());
    std::error_code error;
    const auto status = std::filesystem::status(filePath, error);
    if (error) {
        return FileError{path, QString::fromStdString(error.message())};
    }
    if (std::filesystem::is_directory(status)) {
        return FileError{path, folderReason()};
    }
    const std::uintmax_t length = std::filesystem::file_size(filePath, error);
    if (error) {
        return FileError{path, QString::fromStdString(error.message())};
    }
    return editionOfLength(static_cast<qint64>(length));
}

std::optional<QString> editionRefusal(Edition edition) {
    switch (edition) {
        case Edition::Edition16:
            return std::nullopt;
        case Edition::Edition8:
            return QStringLiteral("The 8MB version is not complete yet!");
        case Edition::Other:
            break;
    }
    return QStringLiteral("Incorrect filesize. You need the patched version of tc 97/98");
}

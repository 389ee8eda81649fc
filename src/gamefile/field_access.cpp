#include "field_access.h"

#include "code_page.h"
#include "game_file.h"

#include <QCoreApplication>

FileResult<QString> LoadFieldText(const QString& gameFilePath, const Field& field) {
    GameFile file(gameFilePath);
    if (auto opened = file.open(); !opened.ok()) {
        return opened.error();
    }
    FileResult<QString> text = file.ReadFieldText(field.readPosition, field.width);
    file.close();
    return text;
}

FileResult<> SaveFieldText(const QString& gameFilePath, const Field& field, const QString& text) {
    if (CodePage::firstUnwritable(text)) {
        return FileError{gameFilePath, unwritableTextReason(text)};
    }
    if (text.size() > field.width) {
        return FileError{gameFilePath,
                         QCoreApplication::translate(
                             "GameFile", "the text \"%1\" is longer than the field's %2 bytes")
                             .arg(text)
                             .arg(field.width)};
    }

    GameFile file(gameFilePath);
    if (auto opened = file.open(); !opened.ok()) {
        return opened.error();
    }
    for (FilePos position : field.positions) {
        if (auto range = file.checkRange(position, field.width); !range.ok()) {
            return range.error();
        }
    }
    const QString blank(field.width, QChar(u' '));
    for (FilePos position : field.positions) {
        if (auto written = file.WriteFieldText(position, blank); !written.ok()) {
            return written.error();
        }
    }
    for (FilePos position : field.positions) {
        if (auto written = file.WriteFieldText(position, text); !written.ok()) {
            return written.error();
        }
    }
    file.close();
    return {};
}

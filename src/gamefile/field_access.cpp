/*
 * Moves a field's text between callers and the game file, through a GameFile opened for the one
 * call or within bytes already in memory. SaveFieldText and withFieldText both run
 * fieldTextProblem, check every position, then apply the same fieldTextWrites list, which is what
 * keeps the predicted bytes equal to the saved ones.
 */
#include "gamefile/field_access.h"

#include "gamefile/code_page.h"
#include "gamefile/game_file.h"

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

std::optional<QString> fieldTextProblem(const Field& field, const QString& text) {
    if (CodePage::firstUnwritable(text)) {
        return unwritableTextReason(text);
    }
    // One character encodes to one byte, so the character count can be held against a width in
    // bytes.
    if (text.size() > field.width) {
        return QCoreApplication::translate("GameFile",
                                           "the text \"%1\" is longer than the field's %2 bytes")
            .arg(text, QString::number(field.width));
    }
    return std::nullopt;
}

QList<FieldWrite> fieldTextWrites(const Field& field, const QString& text) {
    const QByteArray blank(field.width, ' ');
    // Text that cannot be encoded becomes empty here and would leave only blanks, hence the
    // callers' earlier check.
    const QByteArray bytes = CodePage::encode(text).value_or(QByteArray());
    QList<FieldWrite> writes;
    for (FilePos position : field.positions) {
        writes.append({position, blank});
    }
    // A 5-character text in a field 11 wide covers the first 5 spaces and leaves 6 as padding.
    for (FilePos position : field.positions) {
        writes.append({position, bytes});
    }
    return writes;
}

FileResult<> SaveFieldText(const QString& gameFilePath, const Field& field, const QString& text) {
    if (auto problem = fieldTextProblem(field, text)) {
        return FileError{gameFilePath, *problem};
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
    for (const FieldWrite& write : fieldTextWrites(field, text)) {
        if (auto written = file.WriteFieldBytes(write.position, write.bytes); !written.ok()) {
            return written.error();
        }
    }
    file.close();
    return {};
}

std::optional<QByteArray> withFieldText(const QByteArray& bytes, const Field& field,
                                        const QString& text) {
    if (fieldTextProblem(field, text)) {
        return std::nullopt;
    }
    for (FilePos position : field.positions) {
        // Position 7 with width 4 starts at offset 6, so at least 10 bytes are needed.
        if (position.value < 1 || position.offset() + field.width > bytes.size()) {
            return std::nullopt;
        }
    }
    QByteArray saved = bytes;
    for (const FieldWrite& write : fieldTextWrites(field, text)) {
        saved.replace(write.position.offset(), write.bytes.size(), write.bytes);
    }
    return saved;
}

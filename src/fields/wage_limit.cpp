/*
 * Reads the reference limits and the current one as raw bytes, from disk or from a copy in memory,
 * and names the current limit by comparing them. A patch then writes one value over every place in
 * kWageLimitField. Both readers walk kWageValueReads, so a row changed there affects both.
 */
#include "fields/wage_limit.h"

#include "gamefile/field.h"
#include "gamefile/game_file.h"

#include <algorithm>

namespace {

FileResult<QByteArray> readValue(const QString& gameFilePath, FilePos position) {
    GameFile file(gameFilePath);
    if (auto opened = file.open(); !opened.ok()) {
        return opened.error();
    }
    FileResult<QByteArray> value = file.ReadFieldBytes(position, kWageValueWidth);
    file.close();
    return value;
}

}  // namespace

FileResult<WageValues> ReadWageValues(const QString& gameFilePath) {
    WageValues values;
    for (const WageValueRead& read : kWageValueReads) {
        FileResult<QByteArray> value = readValue(gameFilePath, read.position);
        // The first failed read ends the loop with its error, so a caller never receives partly
        // filled values.
        if (!value.ok()) {
            return value.error();
        }
        values.*read.value = value.value();
    }
    return values;
}

WageValues wageValuesIn(QByteArrayView game) {
    WageValues values;
    for (const WageValueRead& read : kWageValueReads) {
        const qint64 at = read.position.offset();
        // With the offset on the last byte, min(2, 1) copies one byte; at or past the end the
        // value stays empty.
        if (at < game.size()) {
            values.*read.value =
                game.sliced(at, std::min<qint64>(kWageValueWidth, game.size() - at)).toByteArray();
        }
    }
    return values;
}

QString wageLimitCaption(const WageValues& values) {
    QString caption = kNoWageLimitCaption;
    if (values.limit100K == values.current) {
        caption = kWageLimit100KCaption;
    }
    if (values.limit50K == values.current) {
        caption = kWageLimit50KCaption;
    }
    if (values.limit25K == values.current) {
        caption = kWageLimit25KCaption;
    }
    return caption;
}

BytePatchRun PatchWageLimit(const QString& gameFilePath, const QByteArray& value,
                            const QString& cause) {
    QList<BytePatch> patches;
    for (FilePos position : kWageLimitField.positions) {
        patches.append({position, value, hexPosition(position)});
    }
    return WriteBytePatches(gameFilePath, patches, cause);
}

/*
 * Builds fields from 1-based positions, finds how far into the file they reach, and writes offsets
 * as hex.
 */
#include "gamefile/field.h"

#include <QString>

#include <algorithm>

QString hexOffset(qint64 offset) {
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

QString hexPosition(FilePos position) {
    return hexOffset(position.offset());
}

Field Field::at(std::initializer_list<qint64> positions, int width) {
    Field field;
    for (qint64 position : positions) {
        field.positions.append(FilePos(position));
    }
    field.width = width;
    // With an empty list, value(0) gives a default FilePos, position 1, instead of reading outside
    // the list.
    field.readPosition = field.positions.value(0);
    return field;
}

Field Field::at(std::initializer_list<qint64> positions, int width, qint64 readPosition) {
    Field field = at(positions, width);
    field.readPosition = FilePos(readPosition);
    return field;
}

qint64 Field::endOffset() const {
    // Starts from the read position, which need not be a write position. Position 11 with width 4
    // covers offsets 10 to 13, so the end is 14.
    qint64 end = readPosition.offset() + width;
    for (FilePos position : positions) {
        end = std::max(end, position.offset() + width);
    }
    return end;
}

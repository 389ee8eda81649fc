#include "fields/text_padding.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<QByteArrayView> fieldBytes(QByteArrayView game, qint64 offset, int width) {
    if (offset + width > game.size()) {
        return std::nullopt;
    }
    return game.sliced(offset, width);
}

// Where the text in the field's bytes ends and its padding starts. A box that stops at the first
// zero byte shows nothing after it; one that skips zero bytes (a field filled one character at a
// time) shows every byte but the zero bytes at the end. The spaces a text ends in, before that
// end, are padding too: the screens write a text's trailing spaces and then their own, so a text
// saved unedited could not be told from one that lost its spaces.
qsizetype paddingStart(QByteArrayView bytes, BoxKind shows) {
    qsizetype end = bytes.size();
    if (shows == BoxKind::CharacterLine) {
        while (end > 0 && bytes.at(end - 1) == '\0') {
            --end;
        }
    } else if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) {
        end = zero;
    }
    while (end > 0 && bytes.at(end - 1) == ' ') {
        --end;
    }
    return end;
}

}  // namespace

bool differsOnlyInPadding(QByteArrayView original, QByteArrayView changed,
                          const CatalogueField& field) {
    if (field.kind != FieldKind::Text || field.file != FieldFile::Game) {
        return false;
    }
    bool differs = false;
    for (FilePos position : field.field.positions) {
        const auto before = fieldBytes(original, position.offset(), field.field.width);
        const auto after = fieldBytes(changed, position.offset(), field.field.width);
        if (!before || !after) {
            return false;
        }
        const qsizetype text = paddingStart(*before, field.shows);
        if (paddingStart(*after, field.shows) != text ||
            before->first(text) != after->first(text)) {
            return false;
        }
        differs = differs || *before != *after;
    }
    return differs;
}

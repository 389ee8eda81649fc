/*
 * Reads just the parts of a game file that hold field values into a zero-filled buffer of the
 * file's full size. Offsets in the buffer equal offsets in the file, so code that expects the
 * whole file can use it unchanged.
 */
#include "cli/field_bytes.h"

#include "cli/file_io.h"
#include "fields/field_catalogue.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Spans closer than a page are read as one.
constexpr qint64 kJoinGap = 4096;

// end is exclusive: offset 100 and width 20 give 100 to 120.
struct Span {
    qint64 offset;
    qint64 end;
};

QList<Span> fieldSpans() {
    QList<Span> spans;
    for (const CatalogueField& field : fieldCatalogue()) {
        if (field.file == FieldFile::Game) {
            const qint64 offset = field.field.readPosition.offset();
            spans.append({offset, offset + field.field.width});
        }
    }
    // The loop below compares a span only with the last joined one, which works only in offset
    // order.
    std::ranges::sort(spans, {}, &Span::offset);
    QList<Span> joined;
    for (const Span& span : spans) {
        // After a span ending at 1000, one starting at 5096 is joined and one at 5097 starts anew.
        if (!joined.isEmpty() && span.offset <= joined.last().end + kJoinGap) {
            // A span lying inside the last one must not pull its end back.
            joined.last().end = std::max(joined.last().end, span.end);
        } else {
            joined.append(span);
        }
    }
    return joined;
}

}  // namespace

CliResult<FieldBytes> readFieldBytes(const QString& gamePath) {
    const CliResult<LockedFile> file = openGameFile(gamePath, LockedFile::Access::ReadOnDemand);
    if (!file.ok()) {
        return file.error();
    }
    FieldBytes bytes;
    bytes.size_ = file.value().size();
    bytes.bytes_.reset(static_cast<char*>(std::calloc(std::size_t(bytes.size_), 1)));
    if (!bytes.bytes_) {
        return fileError(
            {gamePath, QCoreApplication::translate("FieldBytes", "not enough memory to read it")});
    }
    for (const Span& span : fieldSpans()) {
        const FileResult<QByteArray> read =
            file.value().readAt(span.offset, span.end - span.offset);
        if (!read.ok()) {
            return fileError(read.error());
        }
        std::memcpy(bytes.bytes_.get() + span.offset, read.value().constData(),
                    std::size_t(read.value().size()));
    }
    return bytes;
}

/*
 * Compares two copies of the game file and describes what differs, first in terms of known fields
 * and then as raw bytes. One Difference object is shared by all the passes: the text, injury and
 * wage passes mark the bytes they account for, and the last pass reports only differing bytes that
 * nobody marked. That pass must therefore run after the others. A difference in length is handled
 * apart, since the comparison covers only the length both files have, and the results are then
 * sorted into file order.
 */
#include "fields/change_list.h"

#include "fields/field_catalogue.h"
#include "fields/injury_slots.h"
#include "fields/text_padding.h"
#include "fields/wage_limit.h"
#include "gamefile/box_text.h"
#include "gamefile/code_page.h"
#include "gamefile/file_pos.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// A run of exactly 16 bytes is shown whole; from 17 on, the first 16 are followed by an ellipsis.
constexpr int kBytesShown = 16;

QString tr(const char* text) {
    return QCoreApplication::translate("ChangeList", text);
}

// Compares the two files byte by byte and remembers which differing bytes a change has
// already named.
class Difference {
public:
    Difference(QByteArrayView original, QByteArrayView changed)
        : original_(original),
          changed_(changed),
          common_(std::min(original.size(), changed.size())),
          named_(std::size_t(common_)) {}

    // Bytes past the shorter file's end never count as differing here, so a field lying wholly
    // beyond it is left to the entry about the change of length.
    bool differs(qint64 offset, qint64 length) const {
        for (qint64 at = offset; at < offset + length && at < common_; ++at) {
            if (original_[at] != changed_[at]) {
                return true;
            }
        }
        return false;
    }

    // Marks the whole range, equal bytes included, and clips it to the common length, which is
    // also the size of named_.
    void name(qint64 offset, qint64 length) {
        for (qint64 at = offset; at < std::min(offset + length, common_); ++at) {
            named_[std::size_t(at)] = true;
        }
    }

    // The first differing byte at or after from, or common() when there is none; compared
    // in bulk, as almost all of a game file is the same in both copies.
    qint64 nextDifference(qint64 from) const {
        // Equal blocks are skipped whole, then single bytes find the exact place. With the first
        // difference at 300 in a long file, the block from 0 is skipped, the one from 256 stops
        // the bulk loop, and the byte loop walks from 256 to 300. A tail shorter than a block is
        // also left to the byte loop.
        constexpr qint64 kBlock = 256;
        qint64 at = from;
        while (at + kBlock <= common_ &&
               std::memcmp(original_.data() + at, changed_.data() + at, kBlock) == 0) {
            at += kBlock;
        }
        while (at < common_ && original_[at] == changed_[at]) {
            ++at;
        }
        return at;
    }

    // There is no bounds check: at must be below common().
    bool unnamed(qint64 at) const {
        return original_[at] != changed_[at] && !named_[std::size_t(at)];
    }

    QByteArrayView original(qint64 offset, qint64 length) const {
        return slice(original_, offset, length);
    }
    QByteArrayView changed(qint64 offset, qint64 length) const {
        return slice(changed_, offset, length);
    }
    qint64 common() const { return common_; }
    QByteArrayView originalFile() const { return original_; }
    QByteArrayView changedFile() const { return changed_; }

private:
    // Clips to the file's end and gives an empty view for an offset at or past it, so a field cut
    // short by the end of a file can still be asked for.
    static QByteArrayView slice(QByteArrayView bytes, qint64 offset, qint64 length) {
        if (offset >= bytes.size()) {
            return {};
        }
        return bytes.sliced(offset, std::min(length, bytes.size() - offset));
    }

    // These are views and own nothing: the bytes of both files must outlive this object.
    QByteArrayView original_;
    QByteArrayView changed_;
    // Must stay declared before named_, whose size is taken from it; members are initialised in
    // the order of declaration.
    qint64 common_;
    std::vector<bool> named_;
};

// As the field's box holds it, on one line however many lines the box shows.
QString shownText(QByteArrayView bytes, const CatalogueField& field) {
    return BoxText::fromField(
        BoxText::loaded(CodePage::decode(bytes.toByteArray()), field.field.width, field.shows),
        BoxLines::Single);
}

void listTextFields(Difference& difference, Padding padding, ChangeList& list) {
    // Screens that share a field (two countries' screens showing the same bytes) are named
    // together, once.
    std::map<std::pair<qint64, int>, QStringList> names;
    std::map<std::pair<qint64, int>, const CatalogueField*> fields;
    for (const CatalogueField& field : knownTextFields()) {
        const auto key = std::make_pair(field.field.readPosition.value, field.field.width);
        names[key].append(QStringLiteral("%1 / %2").arg(field.screenTitle, field.label));
        // emplace keeps the first field found for a position and width, so that field supplies the
        // key and write positions, while names collects the titles of them all.
        fields.emplace(key, &field);
    }
    for (const auto& [key, field] : fields) {
        const Field& where = field->field;
        bool changed = false;
        for (FilePos position : where.positions) {
            // Every write position is compared, so a change in any one copy lists the field,
            // although the text shown comes from the read position alone.
            changed = changed || difference.differs(position.offset(), where.width);
        }
        if (!changed) {
            continue;
        }
        const qint64 read = where.readPosition.offset();
        QString before = shownText(difference.original(read, where.width), *field);
        QString after = shownText(difference.changed(read, where.width), *field);
        // Asked only for Leave. With Include the flag stays false, so such a field lands among the
        // changes and paddingOnly stays empty.
        const bool paddingOnly =
            padding == Padding::Leave &&
            differsOnlyInPadding(difference.originalFile(), difference.changedFile(), *field);
        const QString name = names[key].join(QStringLiteral(" and "));
        // A field can differ in its bytes and still show the same text; quoting that text twice
        // would tell the reader nothing.
        QString text = before == after
                           ? tr("%1: '%2', with bytes after its end changed").arg(name, after)
                           : tr("%1: '%2' to '%3'").arg(name, before, after);
        // The offset that places the entry in file order is the lowest among the read position and
        // the copies that differ. Read at 500, with copies at 200 and 500 both changed, it becomes
        // 200.
        qint64 first = read;
        for (FilePos position : where.positions) {
            // Done for padding-only fields too; otherwise listOtherBytes would report their bytes
            // as a raw change.
            difference.name(position.offset(), where.width);
            if (difference.differs(position.offset(), where.width)) {
                first = std::min(first, position.offset());
            }
        }
        (paddingOnly ? list.paddingOnly : list.changes).append({first, text, field->key()});
    }
}

void listInjuries(Difference& difference, QList<Change>& changes) {
    for (const InjurySlot& slot : injurySlots()) {
        const qint64 at = slot.position.offset();
        if (!difference.differs(at, 1)) {
            continue;
        }
        // The byte differs, so it lies within both files and the slice has a front.
        const char now = difference.changed(at, 1).front();
        // The state is judged by the new byte alone: zero is a removal, the slot's own byte a
        // restoration, and anything else is given in hex, such as 0x07. The cast to quint8 keeps a
        // byte of 0x80 or more from turning negative where char is signed.
        const QString state = now == '\0' ? tr("removed")
                              : now == slot.restoreByte
                                  ? tr("restored")
                                  : tr("set to 0x%1").arg(quint8(now), 2, 16, QLatin1Char('0'));
        changes.append({at,
                        tr("Injuries / slot %1 (%2): %3").arg(slot.number).arg(slot.name, state),
                        injurySlotKey(slot)});
        difference.name(at, 1);
    }
}

// A wage value named as the screen names it, by the reference values of the original file;
// where those coincide the later of 100K, 50K, 25K wins, as on the screen.
QString wageName(QByteArrayView value, const WageValues& references) {
    // The fallback when no reference matches: the bytes in file order, so 10 27 reads 0x1027.
    QString name = QStringLiteral("0x%1").arg(QString::fromLatin1(value.toByteArray().toHex()));
    const std::pair<const QByteArray*, const char*> limits[] = {{&references.limit100K, "100K"},
                                                                {&references.limit50K, "50K"},
                                                                {&references.limit25K, "25K"}};
    // There is no break after a match, which is what lets a later label replace an earlier one.
    for (const auto& [reference, label] : limits) {
        if (value == *reference) {
            name = QString::fromLatin1(label);
        }
    }
    return name;
}

void listWageLimit(Difference& difference, QList<Change>& changes) {
    bool changed = false;
    for (FilePos position : kWageLimitField.positions) {
        changed = changed || difference.differs(position.offset(), kWageValueWidth);
    }
    if (!changed) {
        return;
    }
    // Both the old and the new value are named by the original's references, so the two names in
    // the entry are measured by the same scale.
    const WageValues references = wageValuesIn(difference.originalFile());
    const qint64 at = kWageLimitField.readPosition.offset();
    changes.append({at,
                    tr("Wage limit: %1 to %2")
                        .arg(wageName(difference.original(at, kWageValueWidth), references),
                             wageName(difference.changed(at, kWageValueWidth), references)),
                    QStringLiteral("wageLimit")});
    // All positions make one entry, so each is marked here to keep the other copies out of the raw
    // list.
    for (FilePos position : kWageLimitField.positions) {
        difference.name(position.offset(), kWageValueWidth);
    }
}

QString hexBytes(QByteArrayView bytes) {
    QString hex = QString::fromLatin1(
        bytes.first(std::min<qsizetype>(bytes.size(), kBytesShown)).toByteArray().toHex(' '));
    return bytes.size() > kBytesShown ? hex + QStringLiteral(" \u2026") : hex;
}

void listOtherBytes(Difference& difference, QList<Change>& changes) {
    // After a run, at stands on its end, which is known not to belong to a run, so the search can
    // go on one past it. With unmarked differences at 10, 11, 12 and 14, the first run ends at 13
    // and is listed as 3 bytes at 10; the search resumes at 14 and finds a run of 1.
    for (qint64 at = difference.nextDifference(0); at < difference.common();
         at = difference.nextDifference(at + 1)) {
        if (!difference.unnamed(at)) {
            continue;
        }
        qint64 end = at;
        // An equal byte or one already named by a field ends the run.
        while (end < difference.common() && difference.unnamed(end)) {
            ++end;
        }
        changes.append({at,
                        tr("%1 bytes at %2: %3 to %4")
                            .arg(end - at)
                            .arg(hexOffset(at), hexBytes(difference.original(at, end - at)),
                                 hexBytes(difference.changed(at, end - at))),
                        QString(), end - at});
        at = end;
    }
}

}  // namespace

QList<Change> listChanges(QByteArrayView original, QByteArrayView changed) {
    // Nothing is lost by taking only changes, as Include leaves paddingOnly empty.
    return listChanges(original, changed, Padding::Include).changes;
}

ChangeList listChanges(QByteArrayView original, QByteArrayView changed, Padding padding) {
    Difference difference(original, changed);
    ChangeList list;
    listTextFields(difference, padding, list);
    QList<Change>& changes = list.changes;
    listInjuries(difference, changes);
    listWageLimit(difference, changes);
    listOtherBytes(difference, changes);
    // The extra or missing bytes start where the common part ends. From 1000 bytes to 1010, the
    // entry has offset 1000 and length 10; from 1000 to 990, offset 990 and length 10.
    if (changed.size() != original.size()) {
        const qint64 common = difference.common();
        changes.append({common,
                        changed.size() > original.size()
                            ? tr("%1 bytes added at the end: %2")
                                  .arg(changed.size() - common)
                                  .arg(hexBytes(changed.sliced(common)))
                            : tr("%1 bytes cut from the end").arg(original.size() - common),
                        QString(), std::max(original.size(), changed.size()) - common});
    }
    const auto inFileOrder = [](const Change& a, const Change& b) { return a.offset < b.offset; };
    // The passes append by kind, not by place. A stable sort keeps entries with equal offsets in
    // the order they were added.
    std::stable_sort(changes.begin(), changes.end(), inFileOrder);
    std::stable_sort(list.paddingOnly.begin(), list.paddingOnly.end(), inFileOrder);
    return list;
}

QString changeCount(qsizetype changes) {
    // Only exactly 1 takes the singular, so an empty list reads "0 changes".
    return changes == 1 ? tr("1 change") : tr("%1 changes").arg(changes);
}

QString paddingSummary(qsizetype fields, PaddingNote note) {
    if (fields == 0) {
        return {};
    }
    switch (note) {
        case PaddingNote::Plain:
            return fields == 1 ? tr("1 field differs only in padding (not counted as a change)")
                               : tr("%1 fields differ only in padding (not counted as changes)")
                                     .arg(fields);
        case PaddingNote::NamingOption:
            return fields == 1 ? tr("1 field differs only in padding (not counted as a change; "
                                    "--padding includes it)")
                               : tr("%1 fields differ only in padding (not counted as changes; "
                                    "--padding includes them)")
                                     .arg(fields);
    }
    return {};
}

QString changeListText(const QList<Change>& changes) {
    QString text;
    for (const Change& change : changes) {
        // Every line ends in a newline, the last one too; an empty list gives an empty text.
        text += change.text + QLatin1Char('\n');
    }
    return text;
}

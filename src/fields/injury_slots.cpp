/*
 * Holds the fixed table of injury slots and derives from it the captions, keys, messages and
 * restore order that the rest of the program uses. Lookups hand out references or pointers into
 * the table, while the restore groups are copies. A slot's key is built in one place,
 * injurySlotKey, which both the lookup and the slot reference call, so the two agree.
 */
#include "fields/injury_slots.h"

namespace {

// The names are our own inventions. Each is as long as the game's layout allows for the
// distance to the next slot (the name, its terminating zero, rounded up to four bytes), and
// starts with the slot's restore letter.
const QList<InjurySlot> kSlots = {
    {1, "Command3", "Command2", FilePos(0x145365), 'A', "Alden Marrowby"},
    {2, "Command4", "Command5", FilePos(0x145375), 'A', "Anselm Crowthwaite"},
    {3, "Command6", "Command8", FilePos(0x145389), 'J', "Jory Pellingham"},
    {4, "Command7", "Command9", FilePos(0x145399), 'T', "Tobin Fairs"},
    {5, "Command10", "Command11", FilePos(0x1453A5), 'A', "Ash Wedlake"},
    {6, "Command12", "Command13", FilePos(0x1453B1), 'O', "Oswin Hartley-Brennock"},
    {7, "Command14", "Command15", FilePos(0x1453C9), 'M', "Milo Quarrender"},
    {8, "Command16", "Command19", FilePos(0x1453D9), 'R', "Rufus Dembleton"},
    {9, "Command17", "Command20", FilePos(0x1453E9), 'O', "Orrin Fetherstones"},
    {10, "Command18", "Command21", FilePos(0x1453FD), 'J', "Jasper Wickens"},
    {11, "Command24", "Command26", FilePos(0x14540D), 'T', "Teodor Vale"},
    {12, "Command25", "Command27", FilePos(0x145419), 'D', "Dermot Ashgrove"},
    {13, "Command28", "Command30", FilePos(0x145429), 'C', "Caspar Nettleby"},
    {14, "Command29", "Command31", FilePos(0x145439), 'C', "Cormac Westerbrooks"},
    {15, "Command32", "Command33", FilePos(0x14544D), 'J', "Jedd Harrowgate"},
    {16, "Command34", "Command35", FilePos(0x14545D), 'L', "Lorne Peake"},
    {17, "Command36", "Command37", FilePos(0x145469), 'M', "Magnus Threlkeldson"},
    {18, "Command38", "Command41", FilePos(0x14547D), 'G', "Gideon Farrows"},
    {19, "Command39", "Command42", FilePos(0x14548D), 'T', "Tolan Greve"},
    {20, "Command40", "Command43", FilePos(0x145499), 'B', "Bram Oakhurst"},
};

// The order in which "Undo All Changes" restores the letters, one opening of the file each.
constexpr char kRestoreOrder[] = "AJTOMCRDLGB";

}  // namespace

// Splits at the first space: in "Alden Marrowby" it is at index 5, so "A", ". " and the text from
// index 6 give "A. Marrowby". A name without a space is returned whole.
QString InjurySlot::caption() const {
    const qsizetype space = name.indexOf(u' ');
    return space < 0 ? name : name.left(1) + QStringLiteral(". ") + name.mid(space + 1);
}

const QList<InjurySlot>& injurySlots() {
    return kSlots;
}

QList<QList<InjurySlot>> injuryRestoreGroups() {
    QList<QList<InjurySlot>> groups;
    // Each restore byte in kSlots must appear exactly once in kRestoreOrder: a slot whose letter
    // is absent would join no group, and a repeated letter would restore its slots twice.
    for (const char* letter = kRestoreOrder; *letter; ++letter) {
        QList<InjurySlot> group;
        // Going through the table in order keeps the slots of a group in slot order, so 'J' gives
        // 3, 10 and 15.
        for (const InjurySlot& slot : kSlots) {
            if (slot.restoreByte == *letter) {
                group.append(slot);
            }
        }
        groups.append(group);
    }
    return groups;
}

const InjurySlot* findInjurySlot(const QString& name) {
    for (const InjurySlot& slot : kSlots) {
        // The match is exact, so "03" or "command6" finds nothing. The player's name is not
        // accepted either.
        if (name == QString::number(slot.number) || name == slot.nameButton ||
            name == injurySlotKey(slot)) {
            return &slot;
        }
    }
    return nullptr;
}

QString injurySlotKey(const InjurySlot& slot) {
    return kInjuriesWindow + QLatin1Char('.') + slot.nameButton;
}

QString injurySlotReference(const InjurySlot& slot) {
    return QStringLiteral("slot %1 (%2)").arg(slot.number).arg(injurySlotKey(slot));
}

// Tests for a lower-case "s" at the very end, so slot 14 gives "Cormac Westerbrooks'" and an empty
// name gives just "'s".
QString possessive(const QString& name) {
    return name.endsWith(u's') ? name + QStringLiteral("'") : name + QStringLiteral("'s");
}

QString injuryRemovedMessage(const InjurySlot& slot) {
    return possessive(slot.name) + QStringLiteral(" injury has been removed");
}

QString injuryRestoredMessage(const InjurySlot& slot) {
    return possessive(slot.name) + QStringLiteral(" injury has been restored");
}

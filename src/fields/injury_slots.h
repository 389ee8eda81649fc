#pragma once

#include "gamefile/field.h"

#include <QList>
#include <QString>

// One of the twenty players the game injures from the start. The slot's byte is the first
// letter of the player's name as the game stores it: writing 0x00 there empties the name and
// so removes the injury; writing the letter back restores it.
struct InjurySlot {
    int number;          // 1 to 20
    QString nameButton;  // objectName of the button that removes the injury
    QString undoButton;  // objectName of the button that restores it
    FilePos position;
    char restoreByte;
    QString name;  // shown in the messages; the button shows caption()

    Field field() const { return Field::at({position.value}, 1); }
    // "A. Marrowby": the first initial and the rest of the name, short enough for the button.
    QString caption() const;
};

// The injuries screen's window: its objectName and caption.
inline const QString kInjuriesWindow = QStringLiteral("injuries");
inline const QString kInjuriesCaption = QStringLiteral("Injuries");

// The twenty slots in slot order: slots 1 to 10 fill the left column, 11 to 20 the right.
const QList<InjurySlot>& injurySlots();

// The slots grouped by restore byte, in the order "Undo All Changes" writes them: one opening
// of the game file per group.
QList<QList<InjurySlot>> injuryRestoreGroups();

// The slot a user names by its number ("3"), its key as mods name it ("injuries.Command6") or
// its name button alone ("Command6"); nullptr for none.
const InjurySlot* findInjurySlot(const QString& name);
// "injuries.Command6": the slot's key, as mods, the change list and the history name it.
QString injurySlotKey(const InjurySlot& slot);
// "slot 3 (injuries.Command6)": the number and the key together, so that either can be matched.
QString injurySlotReference(const InjurySlot& slot);

// "Alden Marrowby's", or "Orrin Fetherstones'" for a name ending in "s".
QString possessive(const QString& name);
inline const QString kAllInjuriesRemovedMessage = QStringLiteral("All injuries have been removed!");
inline const QString kAllInjuriesRestoredMessage =
    QStringLiteral("All injuries have been restored!");
QString injuryRemovedMessage(const InjurySlot& slot);
QString injuryRestoredMessage(const InjurySlot& slot);

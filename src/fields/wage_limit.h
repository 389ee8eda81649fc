#pragma once

#include "fields/byte_patch.h"
#include "gamefile/field.h"
#include "gamefile/file_error.h"
#include "gamefile/file_pos.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The game's maximum wage: a two-byte value kept at five places. The editor carries none of
// the three values itself; it copies them from reference places of the same file that the
// game never changes and the editor never writes.

// The wage limit screen's window: its objectName and caption.
inline const QString kWagesWindow = QStringLiteral("wages");
inline const QString kWagesCaption = QStringLiteral("Wage Limit");

inline constexpr int kWageValueWidth = 2;

// The places a patch writes, in the order it writes them; the first also tells the current
// limit.
inline const Field kWageLimitField =
    Field::at({0x14C0C9, 0x14D79D, 0x14D7ED, 0x152CA3, 0x152F13}, kWageValueWidth);

// The four values read when the screen opens, each its two raw bytes. They are kept whole,
// zero bytes included: a value cut at a zero byte would compare wrongly and would be written
// short, leaving half of the old value in the game.
struct WageValues {
    QByteArray limit100K;  // from 0x78076
    QByteArray current;    // from 0x14C0C9
    QByteArray limit50K;   // from 0x2A29
    QByteArray limit25K;   // from 0x31F0
};

// Where each of the four values is read, in the order they are read.
struct WageValueRead {
    FilePos position;
    QByteArray WageValues::*value;
};
inline constexpr WageValueRead kWageValueReads[] = {
    {FilePos(0x78076), &WageValues::limit100K},
    {FilePos(0x14C0C9), &WageValues::current},
    {FilePos(0x2A29), &WageValues::limit50K},
    {FilePos(0x31F0), &WageValues::limit25K},
};

// Reads the four values, one opening of the game file each, in the order above.
FileResult<WageValues> ReadWageValues(const QString& gameFilePath);
// The four values as the bytes of a whole game file hold them; a value the file is too short
// for is cut short.
WageValues wageValuesIn(QByteArrayView game);

inline const QString kNoWageLimitCaption = QStringLiteral("The current wage limit is:-");
inline const QString kWageLimit100KCaption = QStringLiteral("Current Wage Limit: 100k");
inline const QString kWageLimit50KCaption = QStringLiteral("Current Wage Limit: 50k");
inline const QString kWageLimit25KCaption = QStringLiteral("Current Wage Limit: 25k");

// The status caption: 100K, then 50K, then 25K are compared with the current value, and a
// later match wins, so where the reference values coincide 25K comes before 50K before 100K.
QString wageLimitCaption(const WageValues& values);

// The three limits a patch sets, each with the value it copies, the caption that says it is set
// and what the user is told. 50K is the game's own limit, which is why its box says "Not
// Patched".
struct WageChoice {
    const char* name;  // "25k": how the command-line tool and its mods name the limit
    const QString& setCaption;
    QByteArray WageValues::*value;
    const char* alreadySetPrompt;
    const char* alreadySetTitle;
    const char* successPrompt;
};
inline const WageChoice kWageChoices[] = {
    {"25k", kWageLimit25KCaption, &WageValues::limit25K, "Wage limit is alreadt set to 25K!",
     "Already Patched", "The wage limit has been set to 25K"},
    {"50k", kWageLimit50KCaption, &WageValues::limit50K, "Wage limit is already set to 50K!",
     "Not Patched", "The wage limit has been set to 50K"},
    {"100k", kWageLimit100KCaption, &WageValues::limit100K, "Wage limit is already set to 100K!",
     "Already Patched", "The wage limit has been set to 100K"},
};

// Writes the value at the five places, in order, within one opening of the game file, as one
// step of its history made by cause (the screen's title).
BytePatchRun PatchWageLimit(const QString& gameFilePath, const QByteArray& value,
                            const QString& cause);

#pragma once

#include "fields/change_list.h"
#include "gamefile/result.h"
#include "mods/mod.h"
#include "mods/mod_error.h"

#include <QByteArrayView>

namespace Mods {

// Every text, injury slot and the wage limit of a game file, with no old values: what the
// tool's export writes, and what an import of it into the same file leaves unchanged.
Mod modOfGame(QByteArrayView game, const ModInfo& info);

// A mod of exactly what differs between two copies of the game file of the same length, each
// entry with the value it replaces: a field whose new bytes are what writing its new value
// gives becomes a field entry, every other differing byte a raw entry. Applied to original,
// the mod gives changed byte for byte; the maker checks that before it returns the mod, and
// gives the reason instead when it does not hold.
Result<Mod, ModError> modOfPair(QByteArrayView original, QByteArrayView changed,
                                const ModInfo& info);

// A mod of two copies, and the text fields it leaves out.
struct PairMod {
    Mod mod;
    // One field for each run of bytes left out (the first in catalogue order where screens
    // share them), in catalogue order.
    QList<const CatalogueField*> leftOut;
};

// What a changed text becomes that the changed copy pads otherwise than the screens do (with
// zero bytes): raw bytes, so that the mod gives that copy byte for byte; or, for a copy that a
// patch made elsewhere gives, its text, which the screens' spaces then pad.
enum class OtherPadding { Exact, AsText };

// As above; with Padding::Leave, a text field that differs only in its padding
// (differsOnlyInPadding) is left out, and with OtherPadding::AsText a text padded otherwise is
// carried as its text; the check compares every byte but the padding of those fields.
Result<PairMod, ModError> modOfPair(QByteArrayView original, QByteArrayView changed,
                                    const ModInfo& info, Padding padding,
                                    OtherPadding other = OtherPadding::Exact);

}  // namespace Mods

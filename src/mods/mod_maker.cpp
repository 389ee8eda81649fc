#include "mods/mod_maker.h"

namespace Mods {

Mod modOfGame(QByteArrayView /*game*/, const ModInfo& info) {
    return Mod{2, info, {}};
}

Result<Mod, QString> modOfPair(QByteArrayView /*original*/, QByteArrayView /*changed*/,
                               const ModInfo& /*info*/) {
    return QStringLiteral("not built yet");
}

}  // namespace Mods

#include "mods/mod_file.h"

namespace Mods {

Result<Mod, QStringList> readMod(QByteArrayView /*json*/) {
    return QStringList{QStringLiteral("not built yet")};
}

QByteArray writeMod(const Mod& /*mod*/) {
    return {};
}

}  // namespace Mods

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Paths as the system has them are bytes, and an old archive's folder may be named in a
// single-byte code page ("Spiel\xe4nde"), which is no UTF-8. Qt's own decoding turns such bytes
// into U+FFFD, so two such folders would look alike and the name would lead nowhere. Here every
// byte that is not part of valid UTF-8 becomes a lone surrogate U+DC80..U+DCFF and back again,
// which valid UTF-8 never yields, so every path survives the trip through a QString unchanged.
namespace SystemPath {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString& path);

}  // namespace SystemPath

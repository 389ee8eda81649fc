#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC-32 of zip and PNG (polynomial 0xEDB88320, reflected), as patch formats use it.
quint32 crc32(QByteArrayView bytes);

/*
 * Hands the whole view to zlib in one call, starting from zero.
 */
#include "patchformat/crc32.h"

#include <zlib.h>

quint32 crc32(QByteArrayView bytes) {
    return quint32(
        ::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), z_size_t(bytes.size())));
}

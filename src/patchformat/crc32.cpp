#include "patchformat/crc32.h"

#include <QtEndian>
#include <array>

#include <cstring>

namespace {

using Tables = std::array<std::array<quint32, 256>, 8>;

// Eight tables, so the loop takes eight bytes a step ("slicing by eight"): a game file is
// checksummed two or three times for every patch made or applied.
constexpr Tables makeTables() {
    Tables tables{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        tables[0][i] = value;
    }
    for (quint32 i = 0; i < 256; ++i) {
        for (std::size_t table = 1; table < tables.size(); ++table) {
            const quint32 previous = tables[table - 1][i];
            tables[table][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr Tables kTables = makeTables();

}  // namespace

quint32 crc32(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFFu;
    const auto* data = reinterpret_cast<const quint8*>(bytes.data());
    qsizetype left = bytes.size();
    while (left >= 8) {
        quint32 low = 0;
        quint32 high = 0;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + 4, 4);
        low = qFromLittleEndian(low) ^ crc;
        high = qFromLittleEndian(high);
        crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^
              kTables[5][(low >> 16) & 0xFF] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^
              kTables[2][(high >> 8) & 0xFF] ^ kTables[1][(high >> 16) & 0xFF] ^
              kTables[0][high >> 24];
        data += 8;
        left -= 8;
    }
    while (left-- > 0) {
        crc = kTables[0][(crc ^ *data++) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

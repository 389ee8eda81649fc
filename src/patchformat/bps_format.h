#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The pieces of the BPS layout that the maker and the reader share.
namespace BpsFormat {

inline constexpr QByteArrayView kMagic("BPS1");
// The CRC-32 of the source, of the target and of the patch before it.
inline constexpr qsizetype kFooterSize = 12;

enum Action { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// BPS numbers: seven bits a byte, low bits first, the last byte marked by its top bit, each
// longer form starting where the shorter ones end.
inline void appendNumber(QByteArray& out, quint64 value) {
    for (;;) {
        const quint8 low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.append(static_cast<char>(0x80 | low));
            return;
        }
        out.append(static_cast<char>(low));
        --value;
    }
}

// How many bytes appendNumber writes for value.
inline int numberSize(quint64 value) {
    int size = 1;
    for (value >>= 7; value != 0; value >>= 7) {
        --value;
        ++size;
    }
    return size;
}

// A copy's offset: its distance from where the previous copy of its kind ended, the sign in
// the low bit.
inline quint64 encodedOffset(qint64 delta) {
    return delta < 0 ? (quint64(-delta) << 1) | 1 : quint64(delta) << 1;
}

inline void appendLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace BpsFormat

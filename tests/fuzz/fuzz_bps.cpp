// Feeds arbitrary bytes to the BPS reader, as a patch for a fixed file, and checks that
// every pair of files survives a round trip through the writer.
#include "patchformat/bps.h"
#include "patchformat/crc32.h"

#include <cstdlib>
#include <cstring>

namespace {

const QByteArray kSource("Touchline Chief 97/98: the original file of this fuzz target.");

void storeLittleEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Bps::apply(input, kSource);

    // The same bytes with the checksums mended, so the fuzzer reaches the actions.
    if (input.size() >= 16) {
        QByteArray mended = input;
        mended.replace(0, 4, "BPS1");
        storeLittleEndian(mended, mended.size() - 12, crc32(kSource));
        storeLittleEndian(mended, mended.size() - 4, crc32(QByteArrayView(mended).chopped(4)));
        (void)Bps::apply(mended, kSource);
    }

    const qsizetype split = input.isEmpty() ? 0 : quint8(input[0]) % input.size();
    const QByteArray source = input.first(split);
    const QByteArray target = input.sliced(split);
    const Outcome<QByteArray> made = Bps::apply(Bps::make(source, target), source);
    if (!made.ok() || made.value() != target) {
        std::abort();
    }
    return 0;
}

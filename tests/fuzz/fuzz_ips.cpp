// Feeds arbitrary bytes to the IPS reader, as a patch for a fixed file, and checks that
// every pair of files survives a round trip through the writer.
#include "patchformat/ips.h"

#include <cstdlib>

namespace {

const QByteArray kSource("Touchline Chief 97/98: the original file of this fuzz target.");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Ips::apply(input, kSource);
    (void)Ips::apply(QByteArray("PATCH") + input, kSource);

    const qsizetype split = input.isEmpty() ? 0 : quint8(input[0]) % input.size();
    const QByteArray source = input.first(split);
    const QByteArray target = input.sliced(split);
    const Outcome<QByteArray> patch = Ips::make(source, target);
    const Outcome<QByteArray> made = Ips::apply(patch.value(), source);
    if (!made.ok() || made.value() != target) {
        std::abort();
    }
    return 0;
}

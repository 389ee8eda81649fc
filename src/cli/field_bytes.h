#pragma once

#include "cli/cli_failure.h"

#include <QByteArrayView>

#include <cstdlib>
#include <memory>

// The bytes of a game file that its fields' values are read from, each at its own offset, and
// zero bytes everywhere else: what the field table needs, read in a few spans rather than whole.
// Reading the whole 1.4 MB file brings every page of it into the process, which costs a listing
// more than the rest of its work; here only the pages around the fields are ever touched.
class FieldBytes {
public:
    QByteArrayView game() const { return {bytes_.get(), size_}; }

private:
    friend CliResult<FieldBytes> readFieldBytes(const QString& gamePath);
    // From calloc: its zero pages cost nothing until they are written or read.
    std::unique_ptr<char, decltype(&std::free)> bytes_{nullptr, &std::free};
    qint64 size_ = 0;
};

// Opens the game file as every command does (the edition check, the shared lock) and reads the
// spans of its fields' read positions.
CliResult<FieldBytes> readFieldBytes(const QString& gamePath);

#pragma once

#include <QHash>
#include <QString>

#include <memory>

// Counts, through the read seam, how often each file is opened and how many of its bytes are
// read into memory, for the lifetime of the object; the opens and reads themselves go through.
class CountingReads {
public:
    CountingReads();
    ~CountingReads();
    CountingReads(const CountingReads&) = delete;
    CountingReads& operator=(const CountingReads&) = delete;

    int openings(const QString& path) const;
    qint64 bytesRead(const QString& path) const;

private:
    struct Counts {
        QHash<QString, int> openings;
        QHash<QString, qint64> bytes;
        QHash<int, QString> opened;  // descriptor to path
    };
    std::shared_ptr<Counts> counts_;
};

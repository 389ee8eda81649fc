#pragma once

#include <QFile>

#include <memory>

// A game file that fails like a full disk: writes go through until budget bytes have been
// written across every opening, then a write fails. Installed for the lifetime of the object.
class FailingWrites {
public:
    explicit FailingWrites(qint64 budget);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    qint64 written() const { return *written_; }

private:
    std::shared_ptr<qint64> written_;
};

#pragma once

#include <memory>

// A folder whose listing fails part way, as a failing disk's does: every entry Korvane reads
// from a folder it looks a file up in (a saved-game index) goes through until entries have been
// read across every listing, then the next read fails with an input/output error. Installed for
// the lifetime of the object.
class FailingListings {
public:
    explicit FailingListings(int entries);
    ~FailingListings();
    FailingListings(const FailingListings&) = delete;
    FailingListings& operator=(const FailingListings&) = delete;

private:
    std::shared_ptr<int> read_;
};

/*
 * Lets folder reads through until a shared counter reaches the limit, then fails them.
 */
#include "support/failing_listing.h"

#include "gamefile/read_seam.h"

#include <cerrno>

FailingListings::FailingListings(int entries) : read_(std::make_shared<int>(0)) {
    ReadSeam::Hooks hooks;
    hooks.readEntry = [entries, read = read_](DIR* folder) -> dirent* {
        if (*read >= entries) {
            // readdir also returns null at the end of a folder; errno marks this as a failure.
            errno = EIO;
            return nullptr;
        }
        ++*read;
        return ::readdir(folder);
    };
    ReadSeam::install(std::move(hooks));
}

FailingListings::~FailingListings() {
    ReadSeam::install({});
}

// The least work any safe replace of a whole file must do, timed by cli-bench.sh beside
// korvane-cli: read FILE, write the same bytes to a new temporary file in its folder, sync that
// file's data to the disk, and rename it over FILE. Nothing else (no lock, no re-check, no
// owner or mode, no folder sync), so korvane-cli's time over this is what its own checks and
// start-up cost.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char* path) {
    perror(path);
    return 2;
}

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 1;
    }
    const char* path = argv[1];

    const int in = open(path, O_RDONLY);
    struct stat status;
    if (in < 0 || fstat(in, &status) != 0) {
        return fail(path);
    }
    char* bytes = malloc(status.st_size);
    if (bytes == NULL) {
        return fail(path);
    }
    off_t done = 0;
    while (done < status.st_size) {
        const ssize_t got = read(in, bytes + done, status.st_size - done);
        if (got <= 0) {
            return fail(path);
        }
        done += got;
    }
    close(in);

    char temporary[PATH_MAX];
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", path);
    const int out = mkstemp(temporary);
    if (out < 0) {
        return fail(temporary);
    }
    done = 0;
    while (done < status.st_size) {
        const ssize_t put = write(out, bytes + done, status.st_size - done);
        if (put <= 0) {
            return fail(temporary);
        }
        done += put;
    }
    if (fdatasync(out) != 0 || close(out) != 0 || rename(temporary, path) != 0) {
        return fail(temporary);
    }
    free(bytes);
    return 0;
}

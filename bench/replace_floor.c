// The least work a safe replace of a whole file can do, timed by cli-bench.sh beside
// korvane-cli: every step korvane-cli's replace takes, in C, in one process. Open FILE for
// writing, take the exclusive lock every Korvane takes, read it whole, check just before the
// replace that the same file still holds the same size, time and bytes, write the bytes to a new
// temporary file in its folder, sync it, give it FILE's owner, group and mode, rename it over
// FILE and sync the folder. korvane-cli's time over this is what its start-up, its parsing and
// its own checks cost.
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static int fail(const char* path) {
    perror(path);
    return 2;
}

static int read_all(int descriptor, char* bytes, off_t size) {
    off_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptor, bytes + done, size - done, done);
        if (got <= 0) {
            return -1;
        }
        done += got;
    }
    return 0;
}

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 1;
    }
    const char* path = argv[1];

    const int in = open(path, O_RDWR);
    struct stat status;
    if (in < 0 || flock(in, LOCK_EX) != 0 || fstat(in, &status) != 0) {
        return fail(path);
    }
    char* bytes = malloc(status.st_size);
    char* again = malloc(status.st_size);
    if (bytes == NULL || again == NULL || read_all(in, bytes, status.st_size) != 0) {
        return fail(path);
    }

    struct stat now;
    struct stat named;
    if (fstat(in, &now) != 0 || stat(path, &named) != 0 || now.st_ino != named.st_ino ||
        now.st_size != status.st_size || now.st_mtim.tv_sec != status.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != status.st_mtim.tv_nsec ||
        read_all(in, again, status.st_size) != 0 || memcmp(bytes, again, status.st_size) != 0) {
        return fail(path);
    }

    char temporary[PATH_MAX];
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", path);
    const int out = mkstemp(temporary);
    if (out < 0) {
        return fail(temporary);
    }
    off_t done = 0;
    while (done < status.st_size) {
        const ssize_t put = write(out, bytes + done, status.st_size - done);
        if (put <= 0) {
            return fail(temporary);
        }
        done += put;
    }
    if (fdatasync(out) != 0 || fchown(out, status.st_uid, status.st_gid) != 0 ||
        fchmod(out, status.st_mode & 07777) != 0 || close(out) != 0 ||
        rename(temporary, path) != 0) {
        return fail(temporary);
    }

    char folder_path[PATH_MAX];
    snprintf(folder_path, sizeof folder_path, "%s", path);
    const int folder = open(dirname(folder_path), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) != 0) {
        return fail(folder_path);
    }
    close(folder);
    close(in);
    free(bytes);
    free(again);
    return 0;
}

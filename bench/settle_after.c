// settle_after TEMPORARY FILE -- PROGRAM ARGS...: runs PROGRAM (a patch tool writing its output
// to TEMPORARY), then syncs TEMPORARY, renames it over FILE and syncs the folder, as korvane-cli
// does when it replaces a game file. patch-bench.sh times the patch tools through it, so each
// is timed as two processes (this one and the tool) doing what korvane-cli's one process does,
// with no shell and no separate sync and mv processes in between.
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static int fail(const char* what) {
    perror(what);
    return 2;
}

int main(int argc, char* argv[]) {
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: %s TEMPORARY FILE -- PROGRAM ARGS...\n", argv[0]);
        return 1;
    }
    const char* temporary = argv[1];
    const char* path = argv[2];

    pid_t child;
    if (posix_spawnp(&child, argv[4], NULL, NULL, &argv[4], environ) != 0) {
        return fail(argv[4]);
    }
    int status;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s failed\n", argv[4]);
        return 2;
    }

    const int out = open(temporary, O_RDONLY);
    if (out < 0 || fdatasync(out) != 0 || close(out) != 0 || rename(temporary, path) != 0) {
        return fail(temporary);
    }
    char folder_path[PATH_MAX];
    snprintf(folder_path, sizeof folder_path, "%s", path);
    const int folder = open(dirname(folder_path), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) != 0) {
        return fail(folder_path);
    }
    close(folder);
    return 0;
}

// korvane_write_fixture FOLDER: writes the tests' game file, FOLDER/tc2e.exe, for pictures and
// trials by hand that should show the same file the tests act on.
#include "support/game_fixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage: korvane_write_fixture FOLDER\n");
        return 1;
    }
    const QDir folder(arguments.at(1));
    if (!folder.exists()) {
        std::fprintf(stderr, "korvane_write_fixture: the folder %s does not exist.\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return 2;
    }
    writeFile(folder.filePath(QStringLiteral("tc2e.exe")), GameFixture::edition16Bytes());
    return 0;
}

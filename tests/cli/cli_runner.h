#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the built korvane-cli: its exit status and what it printed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList& arguments, const QString& workingFolder = QString()) {
    QProcess process;
    if (!workingFolder.isEmpty()) {
        process.setWorkingDirectory(workingFolder);
    }
    process.start(QStringLiteral(KORVANE_CLI), arguments);
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("korvane-cli did not finish: ") + process.errorString();
        return run;
    }
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the built korvane-cli: its exit status and what it printed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// How to start it: in a working folder, with bytes on its standard input, with changes to its
// environment.
struct CliStart {
    QString workingFolder;
    QByteArray input;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

inline void startCli(QProcess& process, const QStringList& arguments, const CliStart& start) {
    if (!start.workingFolder.isEmpty()) {
        process.setWorkingDirectory(start.workingFolder);
    }
    process.setProcessEnvironment(start.environment);
    process.start(QStringLiteral(KORVANE_CLI), arguments);
    process.write(start.input);
    process.closeWriteChannel();
}

inline CliRun finishCli(QProcess& process) {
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

inline CliRun runCli(const QStringList& arguments, const CliStart& start) {
    QProcess process;
    startCli(process, arguments, start);
    return finishCli(process);
}

inline CliRun runCli(const QStringList& arguments, const QString& workingFolder = QString()) {
    return runCli(arguments, CliStart{workingFolder, {}});
}

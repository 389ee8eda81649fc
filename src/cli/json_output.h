#pragma once

#include "cli/command_line.h"

#include <QJsonArray>
#include <QJsonObject>

// --json: what a command shows, as one JSON document on standard output, for scripts. The
// shapes are in the manual page.
class JsonOption {
public:
    explicit JsonOption(CommandLine& line);
    bool isSet() const { return line_.parser().isSet(option_); }

private:
    CommandLine& line_;
    QCommandLineOption option_;
};

void printJson(const QJsonObject& object);
void printJson(const QJsonArray& array);

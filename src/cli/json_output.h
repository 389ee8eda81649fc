#pragma once

#include "cli/command_line.h"
#include "fields/change_list.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// --json: what a command shows, as one JSON document on standard output, for scripts. Every
// command speaks the one vocabulary built here (the manual page's JSON OUTPUT): "file" is the
// game file, a change is a change item, "source" is a source object.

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
// A part of a JSON document written as it is made, its controls escaped as printJson's are.
void printJsonText(const QByteArray& json);

// A change item: {"key", "label", "offset", "old", "new", "text"}. key and label are null for
// bytes of no field; old and new are the field's value as a mod writes it (raw bytes as
// hexadecimal digits); text is the change list's sentence.
QJsonObject changeItem(const QJsonValue& key, const QJsonValue& label, qint64 offset,
                       const QJsonValue& old, const QJsonValue& now, const QString& text);

// The item of a change between before and after, as listChanges gave it.
QJsonObject changeJson(const Change& change, QByteArrayView before, QByteArrayView after);
QJsonArray changesJson(const QList<Change>& changes, QByteArrayView before, QByteArrayView after);

// A source object, where a value or a change comes from: {"step", "at" (UTC), "cause", "mod"};
// mod is null when no mod or patch set it.
QJsonObject sourceJson(int step, const QDateTime& at, const QString& cause, const QString& mod);

// What a command that changes a game file did: {"file", "changes", "written", "dryRun",
// "keptOriginal" (where the file's original is kept, null when none is), "keptNow" (whether
// this run kept it)}, and what more gives.
void printWriteSummary(const QString& gamePath, const QJsonArray& changes, bool written,
                       bool dryRun, bool keptNow, const QJsonObject& more = {});

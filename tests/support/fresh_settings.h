#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's config folder (XDG_CONFIG_HOME) at an empty one for the life of the object,
// so that what the Patch Creator remembers neither comes from an earlier test or run nor goes on
// to the next.
class FreshSettings {
public:
    FreshSettings() : outer_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    }
    ~FreshSettings() { qputenv("XDG_CONFIG_HOME", outer_); }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

    QString folder() const { return folder_.path(); }

private:
    QByteArray outer_;
    QTemporaryDir folder_;
};

#pragma once

#include "file_error.h"

#include <QByteArray>
#include <QString>

// Whole files, for the tools that work on a copy in memory (patches, mods): read in one go,
// and replaced in one go through a temporary file beside the original and a rename, so a
// failure leaves the file as it was.

FileResult<QByteArray> readWholeFile(const QString& path);
FileResult<> replaceWholeFile(const QString& path, const QByteArray& bytes);

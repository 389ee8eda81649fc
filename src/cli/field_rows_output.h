#pragma once

#include "cli/cli_failure.h"

#include <QString>

// show's views built from the field table (Mods::fieldTable): every field of the catalogue as one
// table (--all), and the screens whose fields are no texts (injuries, wages) as show lists a
// text screen.

struct RowsRequest {
    QString gamePath;
    QString screen;      // only this screen's fields; empty for every screen
    bool table = false;  // --all: one line a field with its positions, width and room left
    bool json = false;
    bool sources = false;  // --source: the step and mod that set each value
    bool header = true;    // the table's first line names its columns; --no-header leaves it out
};

// The screens show lists by their fields' values rather than their texts.
bool isValueScreen(const QString& screen);

// Whether screen names a screen of the catalogue: any screen, for the table.
bool isCatalogueScreen(const QString& screen);

CliResult<> showFieldRows(const RowsRequest& request);

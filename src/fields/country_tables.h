#pragma once

#include "gamefile/field.h"

#include <QList>
#include <QSize>
#include <QString>

// Where a row's box stands: beside its label, or in the row below the box of the label above
// (a label's second field, which has no label of its own).
enum class Box { Beside, Below };

// One text box of a country screen and the field it edits.
struct CountryRow {
    QString box;    // objectName of the text box
    QString label;  // the label beside the box, or above it for a second box
    Box place = Box::Beside;
    Field field;
    // How a save failure names the row: its label without the colon, "(second box)" added
    // for the box below a label.
    QString name() const;
};

// Everything that tells one country screen from another.
struct CountryScreen {
    QString window;  // objectName of the window, which also names the screen
    QString caption;
    QString title;
    QSize clientTwips;
    QString saveButton;  // objectName of "&Save Changes"
    QString cancelButton;
    bool cancelIsDefault = false;  // whether Enter presses "&Cancel"
    QString countryBox;            // the "Country:" box, which the save checks; empty if none
    // Rows from this index on stand in a right-hand column; rows.size() when there is none.
    int rightColumnFrom = 0;
    QList<CountryRow> rows;  // in load and save order
};

// The nine screens, in the order their fields are listed.
const QList<CountryScreen>& countryScreens();
// The screen whose window is named window; there must be one.
const CountryScreen& countryScreen(QStringView window);

#pragma once

#include "competitions/flags.h"
#include "competitions/football_scenes.h"
#include "fields/country_tables.h"

#include <QList>
#include <QString>

// One country whose competitions the editor renames: all that the windows know of it. A new
// country is one more entry in countries(), with its flag's drawing and its field table.
struct Country {
    QString name;    // as the chooser tells it to a screen reader and in its flag's tooltip
    QString window;  // objectName of its screen's window, which names its field table
    Flags::Drawing flag;
    FootballScenes::Style scene;
    QString picture;  // objectName of its flag in the chooser
    int row = 0;      // where the flag stands in the chooser's grid, from the top left
    int column = 0;

    const CountryScreen& screen() const;
};

// Every country, in the order of the chooser's flags.
const QList<Country>& countries();
// The country whose screen is screen.
const Country& countryOf(const CountryScreen& screen);

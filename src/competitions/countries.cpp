/*
 * Holds the fixed table of countries and links it with the country screens in both directions,
 * using the window name as the key. Rows and columns run from 0 to 2 and fill each place of a
 * three by three grid once. The last number in a scene equals three times the row plus the column:
 * Holland, in row 2 and column 0, has 6.
 */
#include "competitions/countries.h"

#include <algorithm>

namespace {

using FootballScenes::Light;
using FootballScenes::View;

// The table copies these colours while it is being built. Objects in one source file are
// initialised from top to bottom, so they have to stay above it.
const QColor kWhite(0xf4, 0xf4, 0xf4);
const QColor kNavy(0x1a, 0x23, 0x5c);

// One entry per line of the chooser's flags, Picture1 first.
// clang-format off
const QList<Country> kCountries = {
    {
        .name = "England", .window = "english", .flag = Flags::england,
        .scene = {View::Goal, Light::Day, {kWhite, kNavy}, {QColor(0xc8, 0x10, 0x2e), kWhite}, 0},
        .picture = "Picture1", .row = 0, .column = 0,
    },
    {
        .name = "Belgium", .window = "belgian", .flag = Flags::belgium,
        .scene = {View::Corner, Light::Night, {QColor(0xd0, 0x10, 0x20), Qt::black}, {QColor(0x80, 0xc0, 0xff), kWhite}, 8},
        .picture = "Picture2", .row = 2, .column = 2,
    },
    {
        .name = "Holland", .window = "dutch", .flag = Flags::holland,
        .scene = {View::Goal, Light::Dusk, {QColor(0xff, 0x70, 0x00), kWhite}, {kWhite, QColor(0xc0, 0x10, 0x10)}, 6},
        .picture = "Picture3", .row = 2, .column = 0,
    },
    {
        .name = "France", .window = "french", .flag = Flags::france,
        .scene = {View::CentreCircle, Light::Day, {QColor(0x00, 0x3c, 0xa0), kWhite}, {QColor(0xff, 0x80, 0x00), Qt::black}, 4},
        .picture = "Picture4", .row = 1, .column = 1,
    },
    {
        .name = "Germany", .window = "german", .flag = Flags::germany,
        .scene = {View::Goal, Light::Night, {kWhite, Qt::black}, {QColor(0x10, 0x80, 0x40), kWhite}, 3},
        .picture = "Picture5", .row = 1, .column = 0,
    },
    {
        .name = "Italy", .window = "italian", .flag = Flags::italy,
        .scene = {View::CentreCircle, Light::Dusk, {QColor(0x1f, 0x5f, 0xc8), kWhite}, {kWhite, Qt::black}, 1},
        .picture = "Picture6", .row = 0, .column = 1,
    },
    {
        .name = "Portugal", .window = "portuguese", .flag = Flags::portugal,
        .scene = {View::CentreCircle, Light::Night, {QColor(0xc0, 0x10, 0x20), QColor(0x00, 0x60, 0x30)}, {kWhite, kNavy}, 7},
        .picture = "Picture7", .row = 2, .column = 1,
    },
    {
        .name = "Scotland", .window = "scottish", .flag = Flags::scotland,
        .scene = {View::Corner, Light::Dusk, {kNavy, kWhite}, {QColor(0xe0, 0xe0, 0x40), kNavy}, 5},
        .picture = "Picture8", .row = 1, .column = 2,
    },
    {
        .name = "Spain", .window = "spanish", .flag = Flags::spain,
        .scene = {View::Corner, Light::Day, {QColor(0xc6, 0x0b, 0x1e), kNavy}, {QColor(0xff, 0xd7, 0x00), QColor(0x20, 0x40, 0xa0)}, 2},
        .picture = "Picture9", .row = 0, .column = 2,
    },
};
// clang-format on

}  // namespace

// Looked up by name on each call, so window has to be spelled exactly as the screen spells it.
const CountryScreen& Country::screen() const {
    return countryScreen(window);
}

// Hands out the table itself, not a copy. It is filled during static initialisation, so another
// file's static initialiser could find it still empty.
const QList<Country>& countries() {
    return kCountries;
}

// The reverse of Country::screen. It returns the first entry whose window matches, so window names
// have to be unique: "dutch" finds Holland. The reference stays valid because the table is
// constant.
const Country& countryOf(const CountryScreen& screen) {
    const auto found =
        std::find_if(kCountries.begin(), kCountries.end(),
                     [&](const Country& country) { return country.window == screen.window; });
    // qFatal ends the program, so the end of the list is not dereferenced. A screen without a
    // country is treated as a programming error, not as a case for callers to handle.
    if (found == kCountries.end()) {
        qFatal("No country has the screen \"%s\"", qPrintable(screen.window));
    }
    return *found;
}

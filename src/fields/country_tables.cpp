/*
 * Holds the layout and file positions of the country screens as one constant table and looks
 * entries up in it. Each entry describes a window, its two buttons and its rows, and a row ties a
 * text box to the places in the game file where its text is stored. countryScreens() hands out the
 * whole table and countryScreen() finds one entry by its window name, both by reference to the
 * same data. CountryRow::name() derives a readable name from a row's label, so the table needs no
 * separate name column.
 */
#include "fields/country_tables.h"

#include <algorithm>

namespace {

// One entry per screen. Each screen's rows are in load and save order,
// which is also their order on the screen: the left column from the top, then the right one.
// Columns of a row: box, label, place, field (write positions, width, and the read position
// where it is not the first).
// One row per line, so the tables read as they are checked.
// clang-format off
const QList<CountryScreen> kScreens = {
    {
        .window = "english",
        .caption = "English leagues",
        .title = "English League",
        .clientTwips = QSize(7770, 5655),
        .saveButton = "Command2",
        .cancelButton = "Command1",
        .cancelIsDefault = true,
        .countryBox = {},
        .rightColumnFrom = 14,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x1452F9, 0x1424C5}, 7)},
            {"Text2", "League selection button:", Box::Beside, Field::at({0x145265}, 14)},
            {"Text3", "League competition button:", Box::Beside, Field::at({0x13FF55, 0x1401A1}, 19)},
            {"Text4", "Transfers button:", Box::Beside, Field::at({0x140721, 0x14A85D}, 17)},
            {"Text5", "Premier league:", Box::Beside, Field::at({0x1401B5}, 16)},
            {"Text6", "Premier league:", Box::Below, Field::at({0x14EE39}, 11)},
            {"Text7", "Division One:", Box::Beside, Field::at({0x1401C6}, 12)},
            {"Text8", "Division One:", Box::Below, Field::at({0x14EE85}, 10)},
            {"Text9", "Division Two:", Box::Beside, Field::at({0x1401D3}, 12)},
            {"Text10", "Division Two:", Box::Below, Field::at({0x14EF19}, 10)},
            {"Text11", "Division Three:", Box::Beside, Field::at({0x1401E0}, 14)},
            {"Text12", "Division Three:", Box::Below, Field::at({0x14EF8D}, 10)},
            {"Text13", "FA Cup:", Box::Beside, Field::at({0x1401EF, 0x14EB71}, 16)},
            {"Text14", "FA Cup:", Box::Below, Field::at({0x14EB69}, 6)},
            {"Text15", "League Cup:", Box::Beside, Field::at({0x140200, 0x14EC49}, 10)},
            {"Text16", "Minor Competitions:", Box::Beside, Field::at({0x14020B, 0x140235}, 18)},
            {"Text17", "W/Screen Shield:", Box::Beside, Field::at({0x140249}, 15)},
            {"Text18", "FA Charity Shield:", Box::Beside, Field::at({0x140259, 0x14EDE5}, 17)},
        },
    },
    {
        .window = "italian",
        .caption = "Italian Leagues",
        .title = "Italian League",
        .clientTwips = QSize(7725, 4260),
        .saveButton = "Command2",
        .cancelButton = "Command1",
        .cancelIsDefault = true,
        .countryBox = "Text10",
        .rightColumnFrom = 10,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x14530D, 0x1424CD}, 7)},
            {"Text10", "Country:", Box::Beside, Field::at({0x1440DD}, 5)},
            {"Text2", "League selection button:", Box::Beside, Field::at({0x145275}, 14)},
            {"Text3", "League competition button:", Box::Beside, Field::at({0x13FF85, 0x1403AD}, 19)},
            {"Text4", "Transfers button:", Box::Beside, Field::at({0x140739, 0x14A871}, 17)},
            {"Text5", "Serie A:", Box::Beside, Field::at({0x1403C1, 0x14F511}, 7)},
            {"Text6", "Serie B:", Box::Beside, Field::at({0x1403C9, 0x14F54D}, 7)},
            {"Text7", "Coppa Italia:", Box::Beside, Field::at({0x1403D1, 0x14F435}, 12)},
            {"Text8", "Italian Super Cup:", Box::Beside, Field::at({0x14F5DD}, 19)},
            {"Text9", "Italian Super Cup:", Box::Below, Field::at({0x1403DE}, 17)},
        },
    },
    {
        .window = "spanish",
        .caption = "Spanish Leagues",
        .title = "Spanish League",
        .clientTwips = QSize(7710, 4260),
        .saveButton = "Command1",
        .cancelButton = "Command2",
        .cancelIsDefault = false,
        .countryBox = "Text10",
        .rightColumnFrom = 10,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x145325, 0x1424F1}, 7)},
            {"Text10", "Country:", Box::Beside, Field::at({0x1440ED}, 5)},
            {"Text2", "League selection button:", Box::Beside, Field::at({0x145285}, 14)},
            {"Text3", "League competition button:", Box::Beside, Field::at({0x13FFCD, 0x1403FD}, 19)},
            {"Text4", "Transfers button:", Box::Beside, Field::at({0x140779, 0x14A8AD}, 17)},
            {"Text5", "First Division:", Box::Beside, Field::at({0x140411, 0x14F7F5}, 16)},
            {"Text6", "Second Division:", Box::Beside, Field::at({0x140422, 0x14F825}, 16)},
            {"Text7", "Copa del Rey", Box::Beside, Field::at({0x140433, 0x14F7A1}, 12)},
            {"Text8", "Super Cup:", Box::Beside, Field::at({0x140440}, 10)},
            {"Text9", "Super Cup:", Box::Below, Field::at({0x14F74D}, 19)},
        },
    },
    {
        .window = "german",
        .caption = "German Leagues",
        .title = "German League",
        .clientTwips = QSize(7680, 4620),
        .saveButton = "Command2",
        .cancelButton = "Command1",
        .cancelIsDefault = true,
        .countryBox = "Text2",
        .rightColumnFrom = 11,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x145315, 0x1424E1}, 6)},
            {"Text2", "Country:", Box::Beside, Field::at({0x1440D5}, 7)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x145295}, 13)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x13FF9D, 0x140301}, 18)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x140751, 0x14A885}, 16)},
            {"Text6", "First Division:", Box::Beside, Field::at({0x140315}, 10)},
            {"Text7", "Second Division:", Box::Beside, Field::at({0x140320}, 10)},
            {"Text8", "German Pokal:", Box::Beside, Field::at({0x14032B}, 10)},
            {"Text9", "German Pokal:", Box::Below, Field::at({0x14F28D}, 12)},
            {"Text10", "League Cup:", Box::Beside, Field::at({0x140336, 0x14F251}, 15)},
            {"Text11", "League Cup:", Box::Below, Field::at({0x14F261}, 8)},
        },
    },
    {
        .window = "french",
        .caption = "French Leagues",
        .title = "French League",
        .clientTwips = QSize(7725, 4245),
        .saveButton = "Command1",
        .cancelButton = "Command2",
        .cancelIsDefault = true,
        .countryBox = "Text2",
        .rightColumnFrom = 9,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x1424E9, 0x14531D}, 6)},
            {"Text2", "Country:", Box::Beside, Field::at({0x1440E5}, 6)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x1452A5}, 13)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x13FFB5, 0x140355}, 18)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x140765, 0x14A899}, 16)},
            {"Text6", "Division One:", Box::Beside, Field::at({0x140369}, 10)},
            {"Text7", "Division Two:", Box::Beside, Field::at({0x140374}, 10)},
            {"Text8", "French Cup:", Box::Beside, Field::at({0x14037F, 0x14F5F5}, 15)},
            {"Text9", "League Cup:", Box::Beside, Field::at({0x14038F, 0x14F695}, 17)},
        },
    },
    {
        .window = "scottish",
        .caption = "Scottish Leagues",
        .title = "Scottish League",
        .clientTwips = QSize(7815, 4905),
        .saveButton = "Command2",
        .cancelButton = "Command1",
        .cancelIsDefault = false,
        .countryBox = "Text2",
        .rightColumnFrom = 11,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x1424D5, 0x145301}, 8)},
            {"Text2", "Country:", Box::Beside, Field::at({0x1440C9}, 8)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x1452B5}, 15)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x13FF6D, 0x140279}, 20)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x140721, 0x14A85D}, 17)},
            {"Text6", "Premier Division:", Box::Beside, Field::at({0x140291}, 16)},
            {"Text7", "Division One:", Box::Beside, Field::at({0x1402A2}, 12)},
            {"Text8", "Division Two:", Box::Beside, Field::at({0x1402AF}, 12)},
            {"Text9", "Division Three:", Box::Beside, Field::at({0x1402BC}, 14)},
            {"Text10", "FA Cup:", Box::Beside, Field::at({0x1402CB}, 6)},
            {"Text11", "FA Cup:", Box::Below, Field::at({0x14F085}, 15)},
            {"Text12", "League Cup:", Box::Beside, Field::at({0x1402D2}, 10)},
            {"Text13", "League Cup:", Box::Below, Field::at({0x14F0E5}, 22)},
            {"Text14", "Minor League Cup:", Box::Beside, Field::at({0x1402DD, 0x14F12D}, 20, 0x14F12D)},
        },
    },
    {
        .window = "dutch",
        .caption = "Dutch Leagues",
        .title = "Dutch League",
        .clientTwips = QSize(7725, 4710),
        .saveButton = "Command1",
        .cancelButton = "Command2",
        .cancelIsDefault = false,
        .countryBox = "Text2",
        .rightColumnFrom = 11,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x14532D, 0x1424F9}, 5)},
            {"Text2", "Country:", Box::Beside, Field::at({0x144101}, 7)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x1452C5}, 12)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x13FFE5, 0x140459}, 17)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x140791, 0x14A8C1}, 15, 0x14A8C1)},
            {"Text6", "Division One:", Box::Beside, Field::at({0x14046D}, 10)},
            {"Text7", "Division One:", Box::Below, Field::at({0x14F9D5}, 18)},
            {"Text8", "Division Two:", Box::Beside, Field::at({0x140478}, 10)},
            {"Text9", "Division Two:", Box::Below, Field::at({0x14F9ED}, 12)},
            {"Text10", "Dutch Cup:", Box::Beside, Field::at({0x140483}, 9)},
            {"Text11", "Dutch Cup:", Box::Below, Field::at({0x14F919}, 10)},
            {"Text12", "Super Cup:", Box::Beside, Field::at({0x14048D}, 9)},
            {"Text13", "Super Cup:", Box::Below, Field::at({0x14F9AD}, 20)},
        },
    },
    {
        .window = "portuguese",
        .caption = "Portuguese Leagues",
        .title = "Portuguese League",
        .clientTwips = QSize(7800, 4695),
        .saveButton = "Command1",
        .cancelButton = "Command2",
        .cancelIsDefault = false,
        .countryBox = "Text2",
        .rightColumnFrom = 11,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x142509, 0x14533D}, 10)},
            {"Text2", "Country:", Box::Beside, Field::at({0x1440F5}, 8)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x1452D5}, 17)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x140015, 0x140505}, 22)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x1407BD, 0x14A8E5}, 20)},
            {"Text6", "Division One:", Box::Beside, Field::at({0x14051D}, 10)},
            {"Text7", "Division One:", Box::Below, Field::at({0x14FDB1}, 16)},
            {"Text8", "Division Two:", Box::Beside, Field::at({0x140528}, 10)},
            {"Text9", "Division Two:", Box::Below, Field::at({0x14FDDD}, 16)},
            {"Text10", "Portuguese Cup:", Box::Beside, Field::at({0x140533}, 14)},
            {"Text11", "Portuguese Cup:", Box::Below, Field::at({0x14FD59}, 16)},
            {"Text12", "Super Cup:", Box::Beside, Field::at({0x14FCF9}, 9)},
        },
    },
    {
        .window = "belgian",
        .caption = "Belgian Leagues",
        .title = "Belgian League",
        .clientTwips = QSize(7830, 4650),
        .saveButton = "Command2",
        .cancelButton = "Command1",
        .cancelIsDefault = false,
        .countryBox = "Text2",
        .rightColumnFrom = 11,
        .rows = {
            {"Text1", "Nationality:", Box::Beside, Field::at({0x142501, 0x145335}, 7)},
            {"Text2", "Country:", Box::Beside, Field::at({0x144109}, 7)},
            {"Text3", "League selection button:", Box::Beside, Field::at({0x1452E9}, 14)},
            {"Text4", "League competition button:", Box::Beside, Field::at({0x13FFFD, 0x1404AD}, 19)},
            {"Text5", "Transfers button:", Box::Beside, Field::at({0x1407A5, 0x14A8D1}, 17)},
            {"Text6", "Division One:", Box::Beside, Field::at({0x1404C1}, 10)},
            {"Text7", "Division One:", Box::Below, Field::at({0x14FB01}, 12)},
            {"Text8", "Division Two:", Box::Beside, Field::at({0x1404CC}, 10)},
            {"Text9", "Division Two:", Box::Below, Field::at({0x14FB61}, 13)},
            {"Text10", "League Cup:", Box::Beside, Field::at({0x1404D7}, 11)},
            {"Text11", "League Cup:", Box::Below, Field::at({0x14FA59}, 16)},
            {"Text12", "Super Cup:", Box::Beside, Field::at({0x1404EC}, 9)},
            {"Text13", "Super Cup:", Box::Below, Field::at({0x14FAE1}, 20)},
        },
    },
};
// clang-format on

}  // namespace

// Builds the name from the label and the box's place alone, so it changes whenever the label text
// in the table does. In the English entry, Text5 gives "Premier league" and Text6, which has the
// same label but sits below, gives "Premier league (second box)". Names are distinct within a
// screen but not across screens: all nine have a "Nationality" row, so a message that covers
// several screens needs the screen's title as well.
QString CountryRow::name() const {
    // Works on a copy; the label in the table keeps its colon.
    QString name = label;
    // The colon is tested for, not assumed: the Spanish label "Copa del Rey" has none, and an
    // unconditional chop would turn it into "Copa del Re".
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    // In the table a Below row directly follows the Beside row with the same label, and the suffix
    // is what tells the two apart. They are separate fields with their own positions and widths:
    // the English "FA Cup:" has width 16 at two places for its first box and width 6 at another
    // place for its second. A third box under one label would need a new Box value and its own
    // suffix, or two rows would get the same name.
    return place == Box::Below ? name + QStringLiteral(" (second box)") : name;
}

// Callers get the table in its written order, English first and Belgian last. Row order carries
// meaning, and box numbers do not follow it: the Italian and Spanish entries place Text10 second.
// The order of positions matters too, because the first is the one read unless a read position is
// given. English Text1 reads 0x1452F9, while French Text1 reads 0x1424E9; sorting the positions
// would change which copy is loaded. Scottish Text14 and Dutch Text5 name their second position
// explicitly.
const QList<CountryScreen>& countryScreens() {
    // The entries are less regular than they look. Save is Command2 on some screens and Command1
    // on others, so a button's role must come from saveButton and cancelButton, not from its
    // number. countryBox names the "Country:" row and is empty for English, which has no such row.
    // English Text4 and Scottish Text5 share both positions and the width 17, so saving either
    // screen writes the same bytes, and a change to one row belongs in the other as well.
    return kScreens;
}

// The name must match exactly, including case: "english" finds an entry, while "English" or the
// title "English League" does not. The reference points into the constant table, so it stays valid
// while the program runs and a caller may keep it or its address. The table is filled together
// with this file's static data at start-up, so a static initialiser in another file must not call
// this or countryScreens(), as the order between files is not fixed.
const CountryScreen& countryScreen(QStringView window) {
    // A plain search from the front, which is enough for nine entries. The first match wins, so
    // two entries with the same window name would leave the second unreachable here, though
    // countryScreens() would still show it.
    const auto found =
        std::find_if(kScreens.begin(), kScreens.end(),
                     [&](const CountryScreen& screen) { return screen.window == window; });
    // An unknown name ends the program rather than returning an empty entry, so callers have no
    // missing case to handle. This check must come before the dereference below, since end()
    // refers to no entry.
    if (found == kScreens.end()) {
        // The view need not end in a zero character, so it is copied to a QString before being
        // turned into the C string that %s expects. The temporaries live until the call is over.
        qFatal("No country screen is named \"%s\"", qPrintable(window.toString()));
    }
    return *found;
}

/*
 * Holds the layout and game-file positions of nine country screens in one constant list and gives
 * callers the whole list or one screen by its window name. A screen's rows are turned one by one
 * into a Field, which says where the text is read and written, and a name without the label's
 * punctuation. Rows are filled in by position, so the order of CountryRow's members is part of the
 * table format, while screens name their members. Box names do not give the order: on the Italian
 * screen Text10 is the second row, and only the place in the list counts.
 */
#include "competitions/country_tables.h"

#include <algorithm>

namespace {

// One entry per screen. Each screen's rows are in load and save order, which is also their
// order on the screen: the left column from the top, then the right one.
// Columns of a row: box, label, place, width, read position, write positions.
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
            {"Text1", "Nationality:", Box::Beside, 7, 0x1452F9, {0x1452F9, 0x1424C5}},
            {"Text2", "League selection button:", Box::Beside, 14, 0x145265, {0x145265}},
            {"Text3", "League competition button:", Box::Beside, 19, 0x13FF55, {0x13FF55, 0x1401A1}},
            {"Text4", "Transfers button:", Box::Beside, 17, 0x140721, {0x140721, 0x14A85D}},
            {"Text5", "Premier league:", Box::Beside, 16, 0x1401B5, {0x1401B5}},
            {"Text6", "Premier league:", Box::Below, 11, 0x14EE39, {0x14EE39}},
            {"Text7", "Division One:", Box::Beside, 12, 0x1401C6, {0x1401C6}},
            {"Text8", "Division One:", Box::Below, 10, 0x14EE85, {0x14EE85}},
            {"Text9", "Division Two:", Box::Beside, 12, 0x1401D3, {0x1401D3}},
            {"Text10", "Division Two:", Box::Below, 10, 0x14EF19, {0x14EF19}},
            {"Text11", "Division Three:", Box::Beside, 14, 0x1401E0, {0x1401E0}},
            {"Text12", "Division Three:", Box::Below, 10, 0x14EF8D, {0x14EF8D}},
            {"Text13", "FA Cup:", Box::Beside, 16, 0x1401EF, {0x1401EF, 0x14EB71}},
            {"Text14", "FA Cup:", Box::Below, 6, 0x14EB69, {0x14EB69}},
            {"Text15", "League Cup:", Box::Beside, 10, 0x140200, {0x140200, 0x14EC49}},
            {"Text16", "Minor Competitions:", Box::Beside, 18, 0x14020B, {0x14020B, 0x140235}},
            {"Text17", "W/Screen Shield:", Box::Beside, 15, 0x140249, {0x140249}},
            {"Text18", "FA Charity Shield:", Box::Beside, 17, 0x140259, {0x140259, 0x14EDE5}},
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
            {"Text1", "Nationality:", Box::Beside, 7, 0x14530D, {0x14530D, 0x1424CD}},
            {"Text10", "Country:", Box::Beside, 5, 0x1440DD, {0x1440DD}},
            {"Text2", "League selection button:", Box::Beside, 14, 0x145275, {0x145275}},
            {"Text3", "League competition button:", Box::Beside, 19, 0x13FF85, {0x13FF85, 0x1403AD}},
            {"Text4", "Transfers button:", Box::Beside, 17, 0x140739, {0x140739, 0x14A871}},
            {"Text5", "Serie A:", Box::Beside, 7, 0x1403C1, {0x1403C1, 0x14F511}},
            {"Text6", "Serie B:", Box::Beside, 7, 0x1403C9, {0x1403C9, 0x14F54D}},
            {"Text7", "Coppa Italia:", Box::Beside, 12, 0x1403D1, {0x1403D1, 0x14F435}},
            {"Text8", "Italian Super Cup:", Box::Beside, 19, 0x14F5DD, {0x14F5DD}},
            {"Text9", "Italian Super Cup:", Box::Below, 17, 0x1403DE, {0x1403DE}},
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
            {"Text1", "Nationality:", Box::Beside, 7, 0x145325, {0x145325, 0x1424F1}},
            {"Text10", "Country:", Box::Beside, 5, 0x1440ED, {0x1440ED}},
            {"Text2", "League selection button:", Box::Beside, 14, 0x145285, {0x145285}},
            {"Text3", "League competition button:", Box::Beside, 19, 0x13FFCD, {0x13FFCD, 0x1403FD}},
            {"Text4", "Transfers button:", Box::Beside, 17, 0x140779, {0x140779, 0x14A8AD}},
            {"Text5", "First Division:", Box::Beside, 16, 0x140411, {0x140411, 0x14F7F5}},
            {"Text6", "Second Division:", Box::Beside, 16, 0x140422, {0x140422, 0x14F825}},
            {"Text7", "Copa del Rey", Box::Beside, 12, 0x140433, {0x140433, 0x14F7A1}},
            {"Text8", "Super Cup:", Box::Beside, 10, 0x140440, {0x140440}},
            {"Text9", "Super Cup:", Box::Below, 19, 0x14F74D, {0x14F74D}},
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
            {"Text1", "Nationality:", Box::Beside, 6, 0x145315, {0x145315, 0x1424E1}},
            {"Text2", "Country:", Box::Beside, 7, 0x1440D5, {0x1440D5}},
            {"Text3", "League selection button:", Box::Beside, 13, 0x145295, {0x145295}},
            {"Text4", "League competition button:", Box::Beside, 18, 0x13FF9D, {0x13FF9D, 0x140301}},
            {"Text5", "Transfers button:", Box::Beside, 16, 0x140751, {0x140751, 0x14A885}},
            {"Text6", "First Division:", Box::Beside, 10, 0x140315, {0x140315}},
            {"Text7", "Second Division:", Box::Beside, 10, 0x140320, {0x140320}},
            {"Text8", "German Pokal:", Box::Beside, 10, 0x14032B, {0x14032B}},
            {"Text9", "German Pokal:", Box::Below, 12, 0x14F28D, {0x14F28D}},
            {"Text10", "League Cup:", Box::Beside, 15, 0x140336, {0x140336, 0x14F251}},
            {"Text11", "League Cup:", Box::Below, 8, 0x14F261, {0x14F261}},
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
            {"Text1", "Nationality:", Box::Beside, 6, 0x1424E9, {0x1424E9, 0x14531D}},
            {"Text2", "Country:", Box::Beside, 6, 0x1440E5, {0x1440E5}},
            {"Text3", "League selection button:", Box::Beside, 13, 0x1452A5, {0x1452A5}},
            {"Text4", "League competition button:", Box::Beside, 18, 0x13FFB5, {0x13FFB5, 0x140355}},
            {"Text5", "Transfers button:", Box::Beside, 16, 0x140765, {0x140765, 0x14A899}},
            {"Text6", "Division One:", Box::Beside, 10, 0x140369, {0x140369}},
            {"Text7", "Division Two:", Box::Beside, 10, 0x140374, {0x140374}},
            {"Text8", "French Cup:", Box::Beside, 15, 0x14037F, {0x14037F, 0x14F5F5}},
            {"Text9", "League Cup:", Box::Beside, 17, 0x14038F, {0x14038F, 0x14F695}},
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
            {"Text1", "Nationality:", Box::Beside, 8, 0x1424D5, {0x1424D5, 0x145301}},
            {"Text2", "Country:", Box::Beside, 8, 0x1440C9, {0x1440C9}},
            {"Text3", "League selection button:", Box::Beside, 15, 0x1452B5, {0x1452B5}},
            {"Text4", "League competition button:", Box::Beside, 20, 0x13FF6D, {0x13FF6D, 0x140279}},
            {"Text5", "Transfers button:", Box::Beside, 17, 0x140721, {0x140721, 0x14A85D}},
            {"Text6", "Premier Division:", Box::Beside, 16, 0x140291, {0x140291}},
            {"Text7", "Division One:", Box::Beside, 12, 0x1402A2, {0x1402A2}},
            {"Text8", "Division Two:", Box::Beside, 12, 0x1402AF, {0x1402AF}},
            {"Text9", "Division Three:", Box::Beside, 14, 0x1402BC, {0x1402BC}},
            {"Text10", "FA Cup:", Box::Beside, 6, 0x1402CB, {0x1402CB}},
            {"Text11", "FA Cup:", Box::Below, 15, 0x14F085, {0x14F085}},
            {"Text12", "League Cup:", Box::Beside, 10, 0x1402D2, {0x1402D2}},
            {"Text13", "League Cup:", Box::Below, 22, 0x14F0E5, {0x14F0E5}},
            {"Text14", "Minor League Cup:", Box::Beside, 20, 0x14F12D, {0x1402DD, 0x14F12D}},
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
            {"Text1", "Nationality:", Box::Beside, 5, 0x14532D, {0x14532D, 0x1424F9}},
            {"Text2", "Country:", Box::Beside, 7, 0x144101, {0x144101}},
            {"Text3", "League selection button:", Box::Beside, 12, 0x1452C5, {0x1452C5}},
            {"Text4", "League competition button:", Box::Beside, 17, 0x13FFE5, {0x13FFE5, 0x140459}},
            {"Text5", "Transfers button:", Box::Beside, 15, 0x14A8C1, {0x140791, 0x14A8C1}},
            {"Text6", "Division One:", Box::Beside, 10, 0x14046D, {0x14046D}},
            {"Text7", "Division One:", Box::Below, 18, 0x14F9D5, {0x14F9D5}},
            {"Text8", "Division Two:", Box::Beside, 10, 0x140478, {0x140478}},
            {"Text9", "Division Two:", Box::Below, 12, 0x14F9ED, {0x14F9ED}},
            {"Text10", "Dutch Cup:", Box::Beside, 9, 0x140483, {0x140483}},
            {"Text11", "Dutch Cup:", Box::Below, 10, 0x14F919, {0x14F919}},
            {"Text12", "Super Cup:", Box::Beside, 9, 0x14048D, {0x14048D}},
            {"Text13", "Super Cup:", Box::Below, 20, 0x14F9AD, {0x14F9AD}},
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
            {"Text1", "Nationality:", Box::Beside, 10, 0x142509, {0x142509, 0x14533D}},
            {"Text2", "Country:", Box::Beside, 8, 0x1440F5, {0x1440F5}},
            {"Text3", "League selection button:", Box::Beside, 17, 0x1452D5, {0x1452D5}},
            {"Text4", "League competition button:", Box::Beside, 22, 0x140015, {0x140015, 0x140505}},
            {"Text5", "Transfers button:", Box::Beside, 20, 0x1407BD, {0x1407BD, 0x14A8E5}},
            {"Text6", "Division One:", Box::Beside, 10, 0x14051D, {0x14051D}},
            {"Text7", "Division One:", Box::Below, 16, 0x14FDB1, {0x14FDB1}},
            {"Text8", "Division Two:", Box::Beside, 10, 0x140528, {0x140528}},
            {"Text9", "Division Two:", Box::Below, 16, 0x14FDDD, {0x14FDDD}},
            {"Text10", "Portuguese Cup:", Box::Beside, 14, 0x140533, {0x140533}},
            {"Text11", "Portuguese Cup:", Box::Below, 16, 0x14FD59, {0x14FD59}},
            {"Text12", "Super Cup:", Box::Beside, 9, 0x14FCF9, {0x14FCF9}},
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
            {"Text1", "Nationality:", Box::Beside, 7, 0x142501, {0x142501, 0x145335}},
            {"Text2", "Country:", Box::Beside, 7, 0x144109, {0x144109}},
            {"Text3", "League selection button:", Box::Beside, 14, 0x1452E9, {0x1452E9}},
            {"Text4", "League competition button:", Box::Beside, 19, 0x13FFFD, {0x13FFFD, 0x1404AD}},
            {"Text5", "Transfers button:", Box::Beside, 17, 0x1407A5, {0x1407A5, 0x14A8D1}},
            {"Text6", "Division One:", Box::Beside, 10, 0x1404C1, {0x1404C1}},
            {"Text7", "Division One:", Box::Below, 12, 0x14FB01, {0x14FB01}},
            {"Text8", "Division Two:", Box::Beside, 10, 0x1404CC, {0x1404CC}},
            {"Text9", "Division Two:", Box::Below, 13, 0x14FB61, {0x14FB61}},
            {"Text10", "League Cup:", Box::Beside, 11, 0x1404D7, {0x1404D7}},
            {"Text11", "League Cup:", Box::Below, 16, 0x14FA59, {0x14FA59}},
            {"Text12", "Super Cup:", Box::Beside, 9, 0x1404EC, {0x1404EC}},
            {"Text13", "Super Cup:", Box::Below, 20, 0x14FAE1, {0x14FAE1}},
        },
    },
};
// clang-format on

}  // namespace

// Builds a new Field from the row's plain numbers on each call, so the row itself stays untouched.
// The French nationality row, for example, gives width 6, read position 0x1424E9 and the write
// positions 0x1424E9 and 0x14531D. Nothing here checks that a position lies inside the game file
// or that two rows keep clear of each other, so the numbers in the tables must already be right.
Field CountryRow::field() const {
    Field field;
    // Keeps the write positions in table order. A text that the game file holds in several places
    // has one entry for each, and leaving one out would leave that copy with its old text after a
    // save. Two screens can also name the same places: the Transfers button rows of the English
    // and Scottish screens both write 0x140721 and 0x14A85D with width 17, so a change to one
    // row's numbers has to be made in the other as well.
    for (qint64 position : positions) {
        field.positions.append(FilePos(position));
    }
    // One width serves the read and every write, so it has to fit the tightest of the row's
    // places. The English league names show how close the texts lie: the first Premier league box
    // starts at 0x1401B5 with width 16, and Division One starts at 0x1401C6, which is 17 further
    // on. Widening a row without looking at its neighbours can therefore run into the next text.
    field.width = width;
    // The read position is set apart from the list because it need not be the first write
    // position. The Dutch Transfers button is read from 0x14A8C1, the second of its two places,
    // and the Scottish Minor League Cup likewise from 0x14F12D. In every row it is still one of
    // the write positions, and a new row should keep to that, or a saved text would not be the one
    // read back.
    field.readPosition = FilePos(readPosition);
    return field;
}

// Derives the name from the label and the box's place, so the tables need no separate column for
// it. Within one screen the names come out different from each other, because a label is used
// twice only for a pair of boxes, one Beside and one Below. A third box with the same label would
// break that.
QString CountryRow::name() const {
    QString name = label;
    // The colon is tested for because not every label has one: the Spanish "Copa del Rey" would
    // otherwise lose its last letter and become "Copa del Re". Only one colon at the very end is
    // removed, and only from the local copy, so the label keeps its own.
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    // The second box of a pair repeats the label of the first, so the suffix is what tells them
    // apart. On the English screen Text5 gives "Premier league" and Text6 gives "Premier league
    // (second box)". The suffix depends on the place alone, so a Below row gets it even if no
    // Beside row shares its label.
    return place == Box::Below ? name + QStringLiteral(" (second box)") : name;
}

// Hands out the list itself, not a copy, in the order in which the screens are written above. The
// list is constant and lives until the program ends, so references to its entries stay valid that
// long. It is built while the program's static objects are initialised, so the static initialisers
// of other source files must not rely on it being filled.
const QList<CountryScreen>& countryScreens() {
    return kScreens;
}

// Finds a screen by its window name and returns a reference into the constant list. CountryEditor
// stores such a reference as a member instead of a copy, so returning a temporary or a local
// CountryScreen here would leave it dangling. The name comes from the code, not from a user, which
// is why an unknown one is treated as a programming error.
const CountryScreen& countryScreen(QStringView window) {
    // The search runs from the front and stops at the first match, so window names must be unique
    // or the later entry could not be reached. The comparison is exact and respects case:
    // "english" is found, "English" is not.
    const auto found =
        std::find_if(kScreens.begin(), kScreens.end(),
                     [&](const CountryScreen& screen) { return screen.window == window; });
    // There is no empty screen to fall back on, and dereferencing the end iterator would be
    // undefined. qFatal ends the program after printing the name that was asked for, so the return
    // below is reached only with a valid iterator.
    if (found == kScreens.end()) {
        qFatal("No country screen is named \"%s\"", qPrintable(window.toString()));
    }
    return *found;
}

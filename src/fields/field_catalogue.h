#pragma once

#include "gamefile/box_text.h"
#include "gamefile/field.h"

#include <QList>
#include <QString>

#include <span>

// The file a field lies in: the game program file, or one of the two saved-game index files.
enum class FieldFile { Game, SavedGames16, SavedGames8 };

// What a field holds, which says how a screen or the tool changes it.
enum class FieldKind {
    Text,           // a text a screen's box edits
    InjurySlot,     // one byte: 0x00 removes the injury, the slot's letter restores it
    WageLimit,      // the two bytes of the wage limit, written at each of its positions
    WageReference,  // a value the wage limit is copied from, only ever read
    SavedGameName,  // a saved game's name, padded with zero bytes
};

// One field of the editor, in the catalogue's order: the nine country screens, the four text
// screens, the twenty injury slots, the wage limit and its three reference values, then the
// saved-game names of the 16 MB and 8 MB index files. The screens and the tool are built from
// the same tables, so a tool that lists or changes fields agrees with the screens.
struct CatalogueField {
    FieldKind kind = FieldKind::Text;
    QString screen;       // the window's objectName: "english", "credits", "SaveGame"
    QString screenTitle;  // its caption: "English leagues", "Credits"
    QString box;          // the objectName of its box or button: "Text5"; "-" for none
    QString label;        // how the field is named: "Premier league", "Quit message"
    Field field;          // no write positions for a value that is only read
    BoxKind shows = BoxKind::Line;
    FieldFile file = FieldFile::Game;

    // What the field's box shows once its screen has loaded fieldText, the field's bytes as
    // read (BoxText::shown).
    QString boxText(const QString& fieldText) const;
    // What saving a box that shows boxText writes into the field: the inverse of boxText.
    QString fieldText(const QString& boxText) const;
    BoxLines lines() const { return linesOf(shows); }
    // "english.Text5": how a mod file and the command-line tool name the field.
    QString key() const { return screen + QLatin1Char('.') + box; }
};

// Every field, in the order above.
const QList<CatalogueField>& fieldCatalogue();

// The texts of the game file that the screens' boxes edit: the catalogue's first fields, the
// country screens' and then the text screens', in screen order and each screen's table order.
std::span<const CatalogueField> knownTextFields();

// The text field a screen's box shows, or nullptr when the screen has no such box.
const CatalogueField* findKnownTextField(const QString& screen, const QString& box);

#include "fields/text_fields.h"

#include <QtGlobal>

namespace {

// One entry per screen. Each screen's rows are in load and save order.
// Columns of a row: box, label, name, field (write positions, width), box kind.
// clang-format off
const QList<TextScreenFields> kScreens = {
    {
        "gameinfo", "Game Info", {
            {"Text1", "Name of the game:", "Name of the game", Field::at({0x13FD81}, 26)},
            // The version texts are filled one character at a time, so a zero byte inside one
            // is skipped rather than hiding the characters after it.
            {"Text2", "Version number:", "Version number", Field::at({0x145599}, 4), BoxKind::CharacterLine},
            {"Text3", "Year version (does not change actual start date)", "Year version", Field::at({0x1455A1}, 4), BoxKind::CharacterLine},
            {"Text4", "Language version:", "Language version", Field::at({0x1455AA}, 3), BoxKind::CharacterLine},
        },
    },
    {
        "credits", "Credits", {
            {"Text1", "DOS Credits:", "DOS credits", Field::at({0x14130A}, 34), BoxKind::LinesOnEnter},
            {"Text2", "Website Address:", "Website address", Field::at({0x14119D}, 37)},
            {"Text3", "Quit Message:", "Quit message", Field::at({0x1411DF}, 179), BoxKind::LinesOnEnter},
            {"Text4", "Who made the game:", "Who made the game", Field::at({0x141299}, 22)},
            {"Text5", "Company who made the game:", "Company who made the game", Field::at({0x1412B1}, 18)},
        },
    },
    {
        // The main text's label asks for 290 characters; the game takes a shorter page too, so
        // only the field's width limits it.
        "fanclub", "Fanclub details", {
            {"Text1", "Button Caption:", "Button caption", Field::at({0x140855}, 11)},
            {"Text2", "Title:", "Title", Field::at({0x140A25}, 37)},
            {"Text3", "Main text (must be at least 290 characters):", "Main text", Field::at({0x1408CD}, 334), BoxKind::LinesOnCtrlEnter},
            {"Text4", "Web address:", "Web address", Field::at({0x1408B1}, 27)},
        },
    },
    {
        "startpics", "Startup Pictures", {
            {"Text1", "Developer Logo:", "Developer logo file name", Field::at({0x14556D}, 6)},
            {"Text2", "Publisher Logo:", "Publisher logo file name", Field::at({0x145579}, 5)},
        },
    },
};
// clang-format on

}  // namespace

const QList<TextScreenFields>& textScreenFields() {
    return kScreens;
}

const TextScreenFields& textScreenFields(const QString& window) {
    for (const TextScreenFields& screen : kScreens) {
        if (screen.window == window) {
            return screen;
        }
    }
    qFatal("no text screen named %s", qPrintable(window));
}

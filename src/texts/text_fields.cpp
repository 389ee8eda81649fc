#include "texts/text_fields.h"

#include <QtGlobal>

#include <cstring>

namespace {

// The version texts are filled one character at a time, so a zero byte inside one is skipped
// rather than hiding the characters after it.
constexpr TextField kGameInfo[] = {
    {"Text1", "Name of the game:", "Name of the game", 0x13FD81, 26},
    {"Text2", "Version number:", "Version number", 0x145599, 4, BoxKind::Line,
     Fill::OneCharacterAtATime},
    {"Text3", "Year version (does not change actual start date)", "Year version", 0x1455A1, 4,
     BoxKind::Line, Fill::OneCharacterAtATime},
    {"Text4", "Language version:", "Language version", 0x1455AA, 3, BoxKind::Line,
     Fill::OneCharacterAtATime},
};

constexpr TextField kCredits[] = {
    {"Text1", "DOS Credits:", "DOS credits", 0x14130A, 34, BoxKind::LinesOnEnter},
    {"Text2", "Website Address:", "Website address", 0x14119D, 37},
    {"Text3", "Quit Message:", "Quit message", 0x1411DF, 179, BoxKind::LinesOnEnter},
    {"Text4", "Who made the game:", "Who made the game", 0x141299, 22},
    {"Text5", "Company who made the game:", "Company who made the game", 0x1412B1, 18},
};

// The main text's label asks for 290 characters; the game takes a shorter page too, so only
// the field's width limits it.
constexpr TextField kFanClub[] = {
    {"Text1", "Button Caption:", "Button caption", 0x140855, 11},
    {"Text2", "Title:", "Title", 0x140A25, 37},
    {"Text3", "Main text (must be at least 290 characters):", "Main text", 0x1408CD, 334,
     BoxKind::LinesOnCtrlEnter},
    {"Text4", "Web address:", "Web address", 0x1408B1, 27},
};

constexpr TextField kStartupPictures[] = {
    {"Text1", "Developer Logo:", "Developer logo file name", 0x14556D, 6},
    {"Text2", "Publisher Logo:", "Publisher logo file name", 0x145579, 5},
};

constexpr TextScreenFields kScreens[] = {
    {"gameinfo", "Game Info", kGameInfo},
    {"credits", "Credits", kCredits},
    {"fanclub", "Fanclub details", kFanClub},
    {"startpics", "Startup Pictures", kStartupPictures},
};

}  // namespace

std::span<const TextScreenFields> textScreenFields() {
    return kScreens;
}

const TextScreenFields& textScreenFields(const char* window) {
    for (const TextScreenFields& screen : kScreens) {
        if (std::strcmp(screen.window, window) == 0) {
            return screen;
        }
    }
    qFatal("no text screen named %s", window);
}

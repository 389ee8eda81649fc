#pragma once

#include "gamefile/field.h"

#include <QString>

#include <span>

// The kind of box that shows a text, and which key starts a new line in it.
enum class BoxKind { Line, LinesOnEnter, LinesOnCtrlEnter };

// How a box is filled when its screen opens: as one text (it shows the field up to its first
// zero byte), or one character at a time (zero bytes are skipped and the rest still shown).
enum class Fill { WholeText, OneCharacterAtATime };

// One text of the game file that a text screen edits, in the screen's load and save order.
struct TextField {
    const char* box;    // objectName of its box
    const char* label;  // the label beside the box
    const char* name;   // how a failed save or a change list names the field
    qint64 position;
    int width;
    BoxKind kind = BoxKind::Line;
    Fill fill = Fill::WholeText;

    Field field() const { return Field::at({position}, width); }
};

// The texts of one screen: its window's objectName and caption, and its fields in order.
struct TextScreenFields {
    const char* window;
    const char* caption;
    std::span<const TextField> fields;
};

// The four text screens: game info, credits, fan club, startup pictures.
std::span<const TextScreenFields> textScreenFields();
const TextScreenFields& textScreenFields(const char* window);

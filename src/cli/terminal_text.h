#pragma once

#include <QString>
#include <QStringList>

// Everything the tool prints reaches the terminal through printOut and printError, which write
// it as terminalText: nothing a file, its name or an argument holds can act on the terminal.

// A value inside a line (a file's name, a text from a file, an argument): a control character,
// line breaks included, shows as its picture, as the boxes show control bytes; the C1 controls
// (among them the five bytes the game's code page leaves undefined), which have no pictures,
// show as the replacement character.
QString terminalSafe(const QString& text);

// What the tool prints: as terminalSafe, but the line breaks and tabs the tool lays its own
// output out with stay as they are.
QString terminalText(const QString& text);

// One value a line, each made terminalSafe, each line ended.
QString terminalLines(const QStringList& lines);

// A path as the tool names a file: in the platform's separators, terminalSafe.
QString shownPath(const QString& path);

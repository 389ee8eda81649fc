#pragma once

#include <QString>

// Text that comes from a file someone else made (a patch's metadata, a mod's name or texts),
// fit for a terminal: a control character shows as its picture, as the boxes show control
// bytes, so the file cannot send escape sequences to the terminal; the C1 controls, which have
// no pictures, show as the replacement character.
QString terminalSafe(const QString& text);

// The same for a report of many lines: its line breaks stay line breaks.
QString terminalSafeLines(const QString& text);

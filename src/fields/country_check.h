#pragma once

#include <QString>

// The game crashes on a country without a name. A "Country:" field saved as its blank (exactly
// as many spaces as the field is wide) is warned about; it is still saved, as the user asked.
namespace CountryCheck {

inline const QString kPrompt =
    QStringLiteral("You did not enter a country.  This will cause the game to crash!");

// Whether the text just written to a country field of the given width calls for the warning.
// Fewer spaces than the width, and the empty text, do not.
bool warns(const QString& writtenText, int width);

}  // namespace CountryCheck

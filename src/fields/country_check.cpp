/*
 * Compares the saved text with a full-width run of spaces.
 */
#include "fields/country_check.h"

namespace CountryCheck {

bool warns(const QString& writtenText, int width) {
    return writtenText == QString(width, QChar(u' '));
}

}  // namespace CountryCheck

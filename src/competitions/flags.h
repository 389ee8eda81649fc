#pragma once

#include "competitions/country_tables.h"

#include <QPixmap>

// The national flags of the league chooser, drawn here at 53 by 32 pixels.
namespace Flags {

inline constexpr QSize kSize(53, 32);

QPixmap flag(Country country);
// The country's name as the chooser tells it to a screen reader or in a tooltip.
QString countryName(Country country);

}  // namespace Flags

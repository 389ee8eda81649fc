#pragma once

#include "competitions/country_tables.h"

#include <QPixmap>

// The decorative picture of each country screen: a football scene, 200 by 151 pixels, drawn
// here. Every country gets its own: a different view of the pitch, light and kit colours.
namespace FootballScenes {

inline constexpr QSize kSize(200, 151);

QPixmap scene(Country country);

}  // namespace FootballScenes

#pragma once

#include <QColor>
#include <QPixmap>

// The decorative picture of each country screen: a football scene, 200 by 151 pixels, drawn
// here. Every country gets its own: a different view of the pitch, light and kit colours.
namespace FootballScenes {

inline constexpr QSize kSize(200, 151);

enum class View { Goal, CentreCircle, Corner };
enum class Light { Day, Dusk, Night };

struct Kit {
    QColor shirt;
    QColor shorts;
};

struct Style {
    View view;
    Light light;
    Kit home;
    Kit away;
    // Picks the crowd and where the players stand, so that two countries with the same view,
    // light and kits still differ. The same number draws the same scene every time.
    int variant;
};

QPixmap scene(const Style& style);

}  // namespace FootballScenes

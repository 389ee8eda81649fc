#pragma once

#include <QRect>
#include <QSize>

// Screen sizes are given in twips: 15 twips are one logical pixel, which Qt scales on
// high-density screens.
constexpr int twips(int value) {
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

constexpr QSize twipsSize(int width, int height) {
    return QSize(twips(width), twips(height));
}

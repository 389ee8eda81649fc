#pragma once

#include "fields/field_catalogue.h"

#include <QByteArrayView>

// What lies after a text in its field is its padding: the screens write a text shorter than its
// field followed by spaces, other copies of the game hold zero bytes there, and a box shows
// nothing after a zero byte. The spaces a text ends in are padding too, before a zero byte as
// well. Two copies whose field differs only there hold the same text, so the change list, mods
// and the Patch Creator do not count that as a change.

// Whether a text field of the game file differs between the two copies only in its padding:
// its bytes differ, and at each of its positions both copies hold the same bytes up to where
// their padding starts, which starts at the same place in both.
bool differsOnlyInPadding(QByteArrayView original, QByteArrayView changed,
                          const CatalogueField& field);

#pragma once

#include "gamefile/result.h"
#include "mods/game_edits.h"

#include <QByteArray>
#include <QStringList>

// A mod: every editable text, the twenty injury states and the wage limit of a game file, as
// JSON in a fixed order (the screens' order, one entry a line) so that two mods compare line
// by line:
//
//   {
//     "format": "korvane-mod",
//     "version": 1,
//     "texts": {
//       "english": {
//         "Text1": {"label": "Nationality", "text": "English"},
//       ...
//     "injuries": {
//       "1": {"player": "Alden Marrowby", "state": "injured"},
//       ...
//     "wageLimit": "50k"
//   }
//
// Texts are what the screens' boxes show. An injury state is "injured", "removed" or, for a
// byte that is neither, "0x" and its two hexadecimal digits; the wage limit is "25k", "50k",
// "100k" or, for a value that is none of them, "0x" and its four hexadecimal digits. A mod may
// leave out any screen, box, injury or the wage limit; what it leaves out is not changed.

QByteArray modFromGame(const QByteArray& game);

// The edits of a mod, every entry checked: a problem names its entry ("texts.english.Text5")
// and the reason, and there are no edits when there is one problem.
Result<GameEdits, QStringList> editsFromMod(const QByteArray& json);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Mods {

// One thing wrong with a mod: where in its file (a key, "changes[3].new",
// "texts.english.Text5"; empty for the file as a whole) and the line that tells it, which names
// that place.
struct ModProblem {
    QString place;
    QString message;
};

// Why a mod could not be read or made. The window and the tool each turn it into their own
// message, around its lines.
struct ModError {
    enum class Kind {
        NotJson,        // the file is not JSON at all
        NotAMod,        // JSON that is no mod this tool reads, or a change that cannot be made
        LengthsDiffer,  // making one: the two copies of the game differ in length
        NotReproduced,  // making one: the mod made would not give the changed copy back
    };
    Kind kind;
    QList<ModProblem> problems;

    // Every problem's line, in the order found.
    QStringList lines() const;
};

}  // namespace Mods

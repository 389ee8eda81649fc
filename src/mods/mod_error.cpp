/*
 * Collects the message of each problem in order, leaving its place out.
 */
#include "mods/mod_error.h"

namespace Mods {

QStringList ModError::lines() const {
    QStringList lines;
    for (const ModProblem& problem : problems) {
        lines.append(problem.message);
    }
    return lines;
}

}  // namespace Mods

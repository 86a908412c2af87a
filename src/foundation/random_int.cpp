/*
 * Draws a coin-flip integer from a lazily created generator that lives for the whole process.
 */
#include "foundation/random_int.h"

#include <QRandomGenerator>

namespace zentavo {

int randomInt()
{
    // Static, so the seed is drawn from the global generator once and later calls continue one
    // sequence.
    static QRandomGenerator generator(QRandomGenerator::global()->generate());
    // The upper bound is exclusive, so 2 gives 0 or 1.
    return static_cast<int>(generator.bounded(2));
}

} // namespace zentavo

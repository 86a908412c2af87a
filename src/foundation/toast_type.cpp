/*
 * Gives warnings and errors more reading time than ordinary messages.
 */
#include "foundation/toast_type.h"

namespace zentavo {

qint64 defaultToastDurationMs(ToastType type)
{
    switch (type) {
    case ToastType::INFO:
    case ToastType::SUCCESS:
        return 2000;
    case ToastType::WARNING:
        return 3000;
    case ToastType::ERROR:
        return 4000;
    }
    // Reached only by a value outside the enumerators.
    return 2000;
}

} // namespace zentavo

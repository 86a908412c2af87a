#include "foundation/exception.h"

#include <utility>

namespace zentavo {

Exception::Exception(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8())
{
}

const char* Exception::what() const noexcept
{
    return utf8_.constData();
}

} // namespace zentavo

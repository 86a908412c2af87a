/*
 * Composes the message before source and error are moved into the fields, since the base class is
 * initialised first.
 */
#include "widgets/maps/marker_image_load_exception.h"

namespace zentavo {

MarkerImageLoadException::MarkerImageLoadException(QString source, Error error)
    : Exception(QStringLiteral("MarkerImageLoadException: ") + source + QStringLiteral(" failed to load: ")
        + error.toString())
    , source_(std::move(source))
    , error_(std::move(error))
{
}

} // namespace zentavo

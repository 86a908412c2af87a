/*
 * Defines the uploader's virtual destructor here, which gives its vtable one home.
 */
#include "foundation/log_uploader.h"

namespace zentavo {

LogUploader::~LogUploader() = default;

} // namespace zentavo

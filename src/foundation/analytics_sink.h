#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// Where analytics events go once the analytics service has decided to send one. This build
// talks to no analytics platform, so the program binds none and events are dropped; tests
// bind a recording sink.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // `name` is the event's name exactly as spelled; `parameters` already hold the common ones.
    virtual void sendEvent(const QString& name, const DocumentMap& parameters) = 0;
};

} // namespace zentavo

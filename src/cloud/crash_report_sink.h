#pragma once

#include <QString>
#include <QVariant>

namespace zentavo {

// The crash-report service's custom keys and breadcrumb log, where a platform has one.
class CrashReportSink {
public:
    virtual ~CrashReportSink() = default;
    virtual void setCustomKey(const QString& key, const QVariant& value) = 0;
    virtual void log(const QString& line) = 0;
};

} // namespace zentavo

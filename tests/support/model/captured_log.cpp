#include "support/model/captured_log.h"

#include "foundation/log_service.h"

namespace zentavo::testing {

namespace {
QStringList* capturing = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturing)
        capturing->append(message);
}
} // namespace

CapturedLog::CapturedLog()
{
    capturing = &lines_;
    previous_ = qInstallMessageHandler(collect);
    LogService::instance().setSink([this](const QString& line) { lines_.append(line); });
}

CapturedLog::~CapturedLog()
{
    LogService::instance().setSink({});
    qInstallMessageHandler(previous_);
    capturing = nullptr;
}

qsizetype CapturedLog::count(const QString& text) const
{
    qsizetype found = 0;
    for (const QString& line : lines_)
        found += line.contains(text) ? 1 : 0;
    return found;
}

} // namespace zentavo::testing

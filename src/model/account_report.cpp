#include "model/account_report.h"

#include "foundation/clock_source.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

AccountReport::AccountReport(QString id, Fields fields)
    : id_(std::move(id))
    , fields_(std::move(fields))
{
}

AccountReport AccountReport::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    using RecordReading::required;
    try {
        return AccountReport(documentId,
            Fields {
                .accountName = required<QString>(data, QStringLiteral("accountName")),
                .accountId = required<QString>(data, QStringLiteral("accountId")),
                .numberOfTransactions = required<qint64>(data, QStringLiteral("numberOfTransactions")),
                .usedDevices = required<qint64>(data, QStringLiteral("usedDevices")),
                .activeAvatars = required<qint64>(data, QStringLiteral("activeAvatars")),
                .activitiesCreated = required<qint64>(data, QStringLiteral("activitiesCreated")),
                .activitiesCompleted = required<qint64>(data, QStringLiteral("activitiesCompleted")),
                .totalSessions = required<qint64>(data, QStringLiteral("totalSessions")),
                .tokenEarned = required<qint64>(data, QStringLiteral("tokenEarned")),
                .gemsEarned = required<qint64>(data, QStringLiteral("gemsEarned")),
                .createdAt = RecordReading::optionalOf<Timestamp>(data, QStringLiteral("createdAt")),
            });
    } catch (const std::exception& error) {
        RecordReading::warnPlaceholder(QStringLiteral("AccountReport"), documentId, error);
        AccountReport report(documentId,
            Fields {
                .accountName = RecordReading::placeholderName(RecordReading::failureText(error)),
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs()),
            });
        report.placeholder_ = true;
        return report;
    }
}

DocumentMap AccountReport::forRequest() const
{
    const Fields& f = fields_;
    DocumentMap data { { QStringLiteral("accountName"), f.accountName },
        { QStringLiteral("accountId"), f.accountId },
        { QStringLiteral("numberOfTransactions"), f.numberOfTransactions },
        { QStringLiteral("usedDevices"), f.usedDevices },
        { QStringLiteral("activeAvatars"), f.activeAvatars },
        { QStringLiteral("activitiesCreated"), f.activitiesCreated },
        { QStringLiteral("activitiesCompleted"), f.activitiesCompleted },
        { QStringLiteral("totalSessions"), f.totalSessions },
        { QStringLiteral("tokenEarned"), f.tokenEarned }, { QStringLiteral("gemsEarned"), f.gemsEarned } };
    if (f.createdAt)
        data.insert(QStringLiteral("createdAt"), *f.createdAt);
    return data;
}

QString AccountReport::toString() const
{
    const Fields& f = fields_;
    return QStringLiteral("AccountReport{id: ") + id_ + QStringLiteral(", accountName: ") + f.accountName
        + QStringLiteral(", accountId: ") + f.accountId + QStringLiteral(", numberOfTransactions: ")
        + QString::number(f.numberOfTransactions) + QStringLiteral(", usedDevices: ")
        + QString::number(f.usedDevices) + QStringLiteral(", activeAvatars: ")
        + QString::number(f.activeAvatars) + QStringLiteral(", activitiesCreated: ")
        + QString::number(f.activitiesCreated) + QStringLiteral(", activitiesCompleted: ")
        + QString::number(f.activitiesCompleted) + QStringLiteral(", totalSessions: ")
        + QString::number(f.totalSessions) + QStringLiteral(", tokenEarned: ")
        + QString::number(f.tokenEarned) + QStringLiteral(", gemsEarned: ") + QString::number(f.gemsEarned)
        + QStringLiteral(", createdAt: ") + textFormOf(f.createdAt) + QLatin1Char('}');
}

bool AccountReport::operator==(const AccountReport& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return id_ == other.id_ && placeholder_ == other.placeholder_ && a.accountName == b.accountName
        && a.accountId == b.accountId && a.numberOfTransactions == b.numberOfTransactions
        && a.usedDevices == b.usedDevices && a.activeAvatars == b.activeAvatars
        && a.activitiesCreated == b.activitiesCreated && a.activitiesCompleted == b.activitiesCompleted
        && a.totalSessions == b.totalSessions && a.tokenEarned == b.tokenEarned
        && a.gemsEarned == b.gemsEarned && a.createdAt == b.createdAt;
}

} // namespace zentavo

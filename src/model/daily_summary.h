#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "model/activity_reward.h"
#include "model/daily_summary_activities.h"
#include "model/steps_reward.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zentavo {

class Avatar;

// A per-day summary of an account ("accounts"/a/"dailysummary"/id), written by the backend
// and only read here. No equality of its own.
class DailySummary {
public:
    struct Fields {
        DailySummaryActivities activities { 0, 0, 0, 0 };
        DocumentMap avatarMap {};
        DocumentMap profileMap {};
        DocumentMap deviceMap {};
        Timestamp date {};
        std::optional<Timestamp> lastSessionUpdatedAt {};
        std::optional<Timestamp> lastSessionCreatedAt {};
        std::optional<bool> lastSessionFinished {};
        std::optional<QString> lastSessionDeviceId {};
        qint64 countOfSessions = 0;
        ActivityReward earned {};
        QStringList linkedSmartIds {};
        ActivityReward spent {};
        qint64 spentSeconds = 0;
        qint64 secondsOnPoints = 0;
        ActivityReward start {};
        StepsReward steps {};
    };

    DailySummary(QString id, Fields fields);

    // Fails (TypeError, FormatError) when a required key is missing or of another type, or a
    // seconds count is no number; the caller logs. Seconds counts are read from their text
    // and truncated (90.9 reads 90); no "steps" reads a zero step reward.
    static DailySummary fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // The stored form, as the backend writes it; see DailySummaryActivities::forRequest.
    DocumentMap forRequest(const QStringList& completedActivityIds) const;

    // The avatars of the list that the summary names, in list order.
    QList<Avatar> getAvatar(const QList<Avatar>& avatars) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return fields_; }

    QString toString() const;

private:
    QString id_;
    Fields fields_;
};

} // namespace zentavo

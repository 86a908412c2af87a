#pragma once

#include "model/activity.h"
#include "model/daily_summary.h"
#include "model/session.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

struct DailySummariesServices;

// One child's day in detail: the time used, the balances, the day's sessions grouped by device
// and mode, the activity counts and the activities approved that day with their rewards. Both
// lists are read once, when the preview opens; each section says "loading" until its own read
// is back and its empty text when it brings nothing (or fails).
class DailySummaryPreview : public QWidget {
    Q_OBJECT

public:
    // The sessions of one device in one mode.
    struct SessionGroup {
        QString deviceId;
        QString profileId;
        int count = 0;
        qint64 seconds = 0;
    };

    static constexpr int preferredWidth = 560;

    DailySummaryPreview(
        const DailySummariesServices& services, DailySummary summary, QWidget* parent = nullptr);

    const DailySummary& summary() const { return summary_; }
    // The summary's child among the family's avatars.
    const std::optional<Avatar>& child() const { return child_; }
    // Groups in the order of their newest session (the list comes newest first).
    static QList<SessionGroup> groupSessions(const QList<Session>& sessions);
    bool sessionsLoaded() const { return sessionsLoaded_; }
    bool activitiesLoaded() const { return activitiesLoaded_; }

Q_SIGNALS:
    void closeRequested();

private:
    QWidget* childRow(QWidget* parent);
    QWidget* balances(QWidget* parent);
    QWidget* block(
        const QList<std::pair<QString, int>>& heads, QVBoxLayout*& rows, const QString& id, QWidget* parent);
    void showSessions(const std::optional<QList<Session>>& sessions);
    void showActivities(const std::optional<QList<Activity>>& activities);
    QCoro::Task<void> load();

    const DailySummariesServices& s_;
    DailySummary summary_;
    std::optional<Avatar> child_;
    QVBoxLayout* sessionRows_ = nullptr;
    QVBoxLayout* activityRows_ = nullptr;
    bool sessionsLoaded_ = false;
    bool activitiesLoaded_ = false;
};

} // namespace zentavo

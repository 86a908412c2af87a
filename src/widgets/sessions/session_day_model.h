#pragma once

#include "model/session.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>
#include <utility>

namespace zentavo {

// The sessions of a list (a child's week, a device's week), newest first, grouped by the day
// label of their creation against now; groups keep the order of their first session. Keyed by
// session id: a delivery that keeps the list's order only changes the rows whose session
// changed (dataChanged), any other delivery resets the model. The day sums are computed once
// per delivery. Unset (no rows, loaded() false) until the first delivery.
class SessionDayModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Day {
        QString label;
        int first = 0;
        int count = 0;
        qint64 tokenSeconds = 0;
        qint64 freeSeconds = 0;
        bool operator==(const Day&) const = default;
    };
    using Days = QList<std::pair<QString, QList<Session>>>;

    explicit SessionDayModel(QObject* parent = nullptr);

    // Newest first, grouped by the day label of their creation (in order of appearance).
    static Days groupByDay(QList<Session> sessions, const QDateTime& now);

    void setSessions(const QList<Session>& sessions, const QDateTime& now);
    bool loaded() const { return loaded_; }
    const QList<Session>& sessions() const { return sessions_; }
    const QList<Day>& days() const { return days_; }
    const Session& session(int row) const { return sessions_.at(row); }
    int rowOf(const QString& id) const { return rowById_.value(id, -1); }
    // The day a row belongs to.
    int dayOfRow(int row) const;
    // The groups as lists of sessions.
    Days grouped() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // Day sums changed while the rows kept their places.
    void daysChanged();

private:
    bool loaded_ = false;
    QList<Session> sessions_;
    QList<Day> days_;
    QHash<QString, int> rowById_;
};

} // namespace zentavo

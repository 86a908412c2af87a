/*
 * Sorts and groups each delivery of sessions, then compares the result with what is held to choose
 * between a full reset and small change signals. setSessions does all the writing: sessions_ is
 * the flat list of rows, days_ cuts it into consecutive ranges and rowById_ finds a row by id. The
 * three must describe the same delivery whenever a signal goes out, since slots read them at once.
 */
#include "widgets/sessions/session_day_model.h"

#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/sessions/session_status_look.h"

#include <algorithm>

namespace zentavo {

namespace {

// Every field and the id: a changed reason is a change too.
bool sameSession(const Session& a, const Session& b)
{
    return a.id() == b.id() && a == b && a.fields().illegallyReason == b.fields().illegallyReason;
}

} // namespace

SessionDayModel::SessionDayModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

SessionDayModel::Days SessionDayModel::groupByDay(QList<Session> sessions, const QDateTime& now)
{
    // Newest first; the stable sort leaves sessions created at the same time in their delivered
    // order, so an equal delivery does not swap rows.
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const Session& a, const Session& b) { return b.fields().createdAt < a.fields().createdAt; });
    Days days;
    for (const Session& session : sessions) {
        const QString label = TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
            TimestampExtensions::toDateTime(session.fields().createdAt), now);
        // Comparing with the last group is enough while equal labels are adjacent, which the sort
        // by time provides.
        if (days.isEmpty() || days.last().first != label)
            days.append({ label, {} });
        days.last().second.append(session);
    }
    return days;
}

void SessionDayModel::setSessions(const QList<Session>& sessions, const QDateTime& now)
{
    const Days grouped = groupByDay(sessions, now);
    QList<Session> ordered;
    ordered.reserve(sessions.size());
    QList<Day> days;
    days.reserve(grouped.size());
    for (const auto& [label, list] : grouped) {
        // The day starts where the flat list ends so far: days of 2 and 3 sessions get first 0 and
        // 2.
        Day day { label, static_cast<int>(ordered.size()), static_cast<int>(list.size()) };
        for (const Session& session : list) {
            day.tokenSeconds += SessionStatusLook::tokenSeconds(session);
            day.freeSeconds += SessionStatusLook::freeSeconds(session);
            ordered.append(session);
        }
        days.append(day);
    }
    // The first delivery resets even when it is empty, so that views learn that loading is over.
    bool samePlaces = loaded_ && ordered.size() == sessions_.size() && days.size() == days_.size();
    for (qsizetype i = 0; samePlaces && i < ordered.size(); ++i)
        samePlaces = ordered.at(i).id() == sessions_.at(i).id();
    // Labels depend on now, so the same sessions can need a reset at a later time. With equal
    // totals and equal starts the counts are equal too.
    for (qsizetype d = 0; samePlaces && d < days.size(); ++d)
        samePlaces = days.at(d).label == days_.at(d).label && days.at(d).first == days_.at(d).first;
    if (!samePlaces) {
        beginResetModel();
        loaded_ = true;
        sessions_ = std::move(ordered);
        days_ = std::move(days);
        rowById_.clear();
        for (qsizetype i = 0; i < sessions_.size(); ++i)
            rowById_.insert(sessions_.at(i).id(), static_cast<int>(i));
        endResetModel();
        return;
    }
    // Collected while sessions_ still holds the old delivery; the signals wait until both lists
    // are replaced. rowById_ stays valid because each id kept its row.
    QList<int> changed;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (!sameSession(ordered.at(i), sessions_.at(i)))
            changed.append(static_cast<int>(i));
    }
    sessions_ = std::move(ordered);
    const bool sumsChanged = days != days_;
    days_ = std::move(days);
    for (int row : changed)
        Q_EMIT dataChanged(index(row), index(row));
    if (sumsChanged)
        Q_EMIT daysChanged();
}

int SessionDayModel::dayOfRow(int row) const
{
    // Finds the first day that starts after the row and steps back one. With starts 0 and 2, row 1
    // gives day 0 and row 2 gives day 1; a negative row or an empty list gives -1.
    const auto found = std::upper_bound(
        days_.cbegin(), days_.cend(), row, [](int r, const Day& day) { return r < day.first; });
    return static_cast<int>(found - days_.cbegin()) - 1;
}

SessionDayModel::Days SessionDayModel::grouped() const
{
    Days result;
    for (const Day& day : days_)
        result.append({ day.label, sessions_.mid(day.first, day.count) });
    return result;
}

int SessionDayModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has children only under the invalid root index.
    return parent.isValid() ? 0 : static_cast<int>(sessions_.size());
}

QVariant SessionDayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= sessions_.size())
        return {};
    if (role == Qt::DisplayRole)
        return sessions_.at(index.row()).id();
    return {};
}

} // namespace zentavo

#include "moc_session_day_model.cpp"

#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "foundation/tuple.h"
#include "model/historical_multiplier.h"
#include "model/session_info.h"
#include "model/session_status_enum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

class Avatar;

// One stretch of screen time of one child on one device in one mode
// ("accounts"/a/"sessions"/id).
class Session {
public:
    struct Fields {
        QString avatarId {};
        Timestamp createdAt {};
        QString deviceId {};
        double discountedSeconds = 0;
        bool finished = false;
        bool illegally = false;
        QString illegallyReason {};
        SessionInfo info {};
        QString profileId {};
        double secondsOffline = 0;
        double secondsOnPoints = 0;
        double secondsOnline = 0;
        double timeInTokens = 0;
        Timestamp updatedAt {};
        QString userId {};
        std::optional<bool> paid {};
        QList<HistoricalMultiplier> historicalMultipliers {};
    };

    struct Changes {
        std::optional<double> discountedSeconds {};
        std::optional<bool> finished {};
        std::optional<QList<HistoricalMultiplier>> historicalMultipliers {};
        std::optional<SessionInfo> info {};
        std::optional<bool> paid {};
        std::optional<double> secondsOffline {};
        std::optional<double> secondsOnPoints {};
        std::optional<double> secondsOnline {};
        std::optional<double> timeInTokens {};
        std::optional<Timestamp> updatedAt {};
    };

    static constexpr double liveWindowSeconds = 60;

    Session(QString id, Fields fields);

    // Never fails. A document that cannot be read gives a placeholder whose illegallyReason
    // is "Error: " and the failure text, flagged by isPlaceholder() (one warning is logged).
    // Multiplier entries that cannot be read are left out (each logged).
    static Session fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // The whole document: for new and manual sessions.
    DocumentMap forRequest() const;
    // What a tick of the session engine owns: everything but "finished" (a parent's stop)
    // and "paid" (the backend's charge), so a tick can never undo either.
    DocumentMap forTickRequest() const;
    Session copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return fields_; }
    bool isPlaceholder() const { return placeholder_; }

    double getRealDurationSeconds() const;
    double getSecondsSinceLastUpdate(const Timestamp& now) const;
    double getCountedFreeTime() const;
    double getLastMultiplier() const;
    std::optional<HistoricalMultiplier> getLastHistoricalMultiplier() const;
    SessionStatusEnum getSessionStatus(const Timestamp& now) const;
    bool isFreeSession() const;
    // The multiplier summary text and whether the entries vary or differ from 1.
    Tuple<QString, bool> getHistoricalMultiplier() const;
    // `time` in the zone whose wall clock gives the entry's start time.
    Session addNewHistoricalMultiplier(
        const QDateTime& time, qint64 elapsedSeconds, const QString& note, double multiplier) const;
    Session recalculateSpentTokens(
        const std::optional<Avatar>& avatar, const QList<Session>& otherSessions) const;

    template <class Map> std::optional<typename Map::mapped_type> getAvatar(const Map& byId) const
    {
        return lookUp(byId, fields_.avatarId);
    }
    template <class Map> std::optional<typename Map::mapped_type> getDevice(const Map& byId) const
    {
        return lookUp(byId, fields_.deviceId);
    }
    template <class Map> std::optional<typename Map::mapped_type> getProfile(const Map& byId) const
    {
        return lookUp(byId, fields_.profileId);
    }

    QString toString() const;
    // 17 fields: all but illegallyReason.
    bool operator==(const Session& other) const;

private:
    template <class Map>
    static std::optional<typename Map::mapped_type> lookUp(const Map& byId, const QString& id)
    {
        const auto it = byId.find(id);
        if (it == byId.end())
            return std::nullopt;
        return it.value();
    }

    QString id_;
    Fields fields_;
    bool placeholder_ = false;
};

} // namespace zentavo

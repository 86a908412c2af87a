#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "model/web_history_page.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace zentavo {

// One visit of a child to a web domain, read from the lines of the web-history day files
// (one line per page) and merged per user, child, mode, device, session, domain and day.
class WebHistoryRecord {
public:
    struct Fields {
        // Milliseconds since the epoch.
        qint64 start = 0;
        qint64 end = 0;
        QString domain {};
        QString userId {};
        QString deviceId {};
        QString modeId {};
        std::optional<QString> avatarId {};
        QList<WebHistoryPage> pages {};
        bool blocked = false;
        std::optional<QString> category {};
        std::optional<QString> sessionId {};
    };

    explicit WebHistoryRecord(Fields fields);

    // The record of one line and its one page. Never fails: texts read "" and optional texts
    // nothing unless stored as (non-empty) text; blocked only for a stored true.
    static WebHistoryRecord fromJson(const DocumentMap& map);
    // One record for a group: the first record's identity, every page latest first, the
    // earliest start and latest end, blocked when any is, the latest record's category.
    // Throws ArgumentError for an empty list.
    static WebHistoryRecord merge(const QList<WebHistoryRecord>& records);

    // The grouping text: the ids, the domain and the date of the start in `localZone` (the
    // operating system's zone unless a caller pins one), joined by "|".
    QString groupKey(const QTimeZone& localZone = QTimeZone::systemTimeZone()) const;
    // The pages' whole seconds added up page by page.
    qint64 durationInSeconds() const;
    Timestamp startDate() const;
    Timestamp endDate() const;

    // The record kept under this visit's device, mode or child id, if any.
    template <class T> std::optional<T> getDevice(const QMap<QString, T>& devices) const
    {
        return lookUp(devices, fields_.deviceId);
    }
    template <class T> std::optional<T> getProfile(const QMap<QString, T>& profiles) const
    {
        return lookUp(profiles, fields_.modeId);
    }
    template <class T> std::optional<T> getAvatar(const QMap<QString, T>& avatars) const
    {
        return fields_.avatarId ? lookUp(avatars, *fields_.avatarId) : std::nullopt;
    }

    const Fields& fields() const { return fields_; }

    QString toString() const;
    bool operator==(const WebHistoryRecord& other) const;

private:
    template <class T> static std::optional<T> lookUp(const QMap<QString, T>& records, const QString& id)
    {
        const auto it = records.constFind(id);
        return it == records.cend() ? std::nullopt : std::optional<T>(*it);
    }

    Fields fields_;
};

} // namespace zentavo

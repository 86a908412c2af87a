#pragma once

#include "foundation/document_map.h"
#include "model/allowances.h"
#include "model/apps_manage_mode.h"
#include "model/material_icon.h"
#include "model/time_slot.h"
#include "model/web_manage_mode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zentavo {

// A mode ("accounts"/a/"profiles"/id): who may use it, in which weekly windows, with how
// much time per weekday, at which multiplier, and which apps and web sites it allows.
class Profile {
public:
    static constexpr qint64 defaultBgColor = 0xFF008CEA;

    // Every field but the id, at the defaults of a new mode.
    struct Fields {
        bool allowConcurrency = true;
        Allowances allowances { Day(86400, 86400, 900), Day(86400, 86400, 900), Day(86400, 86400, 900),
            Day(86400, 86400, 900), Day(86400, 86400, 900), Day(86400, 86400, 900), Day(86400, 86400, 900) };
        bool blocked = false;
        QStringList linkedSmartIds {};
        double multiplier = 1.0;
        QString name {};
        QList<TimeSlot> timeSlots { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
            QStringLiteral("22:00:00"), QStringLiteral("default"), QStringLiteral("06:00:00")) };
        double illegalMultiplier = 0;
        qint64 icon = MaterialIcon::cardGiftcardOutlined;
        qint64 bgColor = defaultBgColor;
        bool restrictApps = false;
        QStringList blockedCategories {};
        bool allowApps = false;
        QStringList allowedCategories {};
        bool simpleRestrictApps = false;
        bool simpleAllowApps = false;
        QString localizedName {};
        QStringList webBlockedDomains {};
        QStringList webAllowedDomains {};
        QStringList webBlockedCategories { QStringLiteral("adult") };
        QStringList webAllowedCategories {};
        WebManageMode webManageMode = WebManageMode::RESTRICT_SOME_WEBSITES;

        bool operator==(const Fields&) const = default;
    };

    // Replacements; one left out keeps its value.
    struct Changes {
        std::optional<QString> id {};
        std::optional<bool> allowConcurrency {};
        std::optional<Allowances> allowances {};
        std::optional<bool> blocked {};
        std::optional<QStringList> linkedSmartIds {};
        std::optional<double> multiplier {};
        // Trimmed; "" when it equals the localised text of the mode's localizedName.
        std::optional<QString> name {};
        std::optional<QList<TimeSlot>> timeSlots {};
        std::optional<double> illegalMultiplier {};
        std::optional<qint64> icon {};
        std::optional<qint64> bgColor {};
        std::optional<bool> restrictApps {};
        std::optional<QStringList> blockedCategories {};
        std::optional<bool> allowApps {};
        std::optional<QStringList> allowedCategories {};
        std::optional<bool> simpleRestrictApps {};
        std::optional<bool> simpleAllowApps {};
        std::optional<QString> localizedName {};
        std::optional<QStringList> webBlockedDomains {};
        std::optional<QStringList> webAllowedDomains {};
        std::optional<QStringList> webBlockedCategories {};
        std::optional<QStringList> webAllowedCategories {};
        std::optional<WebManageMode> webManageMode {};
    };

    Profile(QString id, Fields fields);

    // Never fails. A document that cannot be read gives a placeholder with the document id,
    // the name "Error: " and the failure text, flagged by isPlaceholder() and blocked, so an
    // unreadable mode allows nothing (one warning is logged).
    static Profile fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // 22 keys; no id.
    DocumentMap forRequest() const;
    // forRequest() with "id".
    DocumentMap toJson() const;
    Profile copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return f_; }
    const QString& name() const { return f_.name; }
    bool blocked() const { return f_.blocked; }
    double multiplier() const { return f_.multiplier; }
    const Allowances& allowances() const { return f_.allowances; }
    const QList<TimeSlot>& timeSlots() const { return f_.timeSlots; }
    const QStringList& linkedSmartIds() const { return f_.linkedSmartIds; }
    bool isPlaceholder() const { return placeholder_; }

    QString displayName() const;
    bool isNameOverridden() const;
    bool hasTimeLimit() const;
    AppsManageMode appsManageMode() const;

    // The slots of a weekday key, by start time.
    QList<TimeSlot> getTimeSlots(const QString& weekDay) const;
    std::optional<TimeSlot> getCurrentTimeSlot(const QDateTime& time) const;
    std::optional<TimeSlot> getTimeslotBySecondsAndWeekDay(qint64 secondOfDay, const QString& weekDay) const;
    std::optional<TimeSlot> getNextTimeSlot(const QDateTime& time) const;
    // The first of the next six days with slots: its local midnight (by calendar day, so a
    // day of 23 or 25 hours lands on the right date) and its earliest slot.
    std::optional<std::pair<QDateTime, TimeSlot>> nextAnyDayTimeSlot(const QDateTime& time) const;
    bool isAvatarRegistered(
        const std::optional<QString>& avatarId, const std::optional<QString>& accountId = std::nullopt) const;

    QString toString() const;
    // Every field but the id.
    bool operator==(const Profile& other) const { return f_ == other.f_; }

private:
    QString id_;
    Fields f_;
    bool placeholder_ = false;
};

// Value streams compare modes by every field and the id, so a mode re-added under a new id
// is delivered.
bool streamEquals(const Profile& a, const Profile& b);

} // namespace zentavo

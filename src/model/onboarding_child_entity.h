#pragma once

#include "foundation/document_map.h"

#include <QList>
#include <QString>
#include <optional>

namespace zentavo {

// One child of a new family's sign-up answers: name, birth year, daily free and token time and
// the chosen activity templates. The id only tells children apart in memory; it is never
// written nor read.
class OnboardingChildEntity {
public:
    static constexpr qint64 defaultWeekdayLimit = 3600;
    static constexpr qint64 defaultWeekendLimit = 7200;
    static constexpr qint64 defaultWeekdayTokenLimit = 1800;
    static constexpr qint64 defaultWeekendTokenLimit = 3600;
    static constexpr int defaultAgeYears = 6;

    struct Fields {
        QString name {};
        qint64 weekdayLimit = defaultWeekdayLimit;
        qint64 weekendLimit = defaultWeekendLimit;
        qint64 weekdayTokenLimit = defaultWeekdayTokenLimit;
        qint64 weekendTokenLimit = defaultWeekendTokenLimit;
        // The birth year, not the age; nothing gives the default birth year.
        std::optional<qint64> age {};
        QStringList activityTemplateIds {};
    };

    struct Changes {
        std::optional<QString> name {};
        std::optional<qint64> weekdayLimit {};
        std::optional<qint64> weekendLimit {};
        std::optional<qint64> weekdayTokenLimit {};
        std::optional<qint64> weekendTokenLimit {};
        // Given with an empty value: back to the default birth year.
        std::optional<std::optional<qint64>> age {};
        std::optional<QStringList> activityTemplateIds {};
    };

    // A child with every default and a new random id.
    OnboardingChildEntity();
    explicit OnboardingChildEntity(Fields fields);

    // The current local year minus six.
    static qint64 defaultBirthYear();
    // Daily free time plus token time may not pass one day (only the weekday values count).
    static constexpr qint64 maxDailyAllowance = 86400;

    // TypeError on a missing "name" or a limit that is not a whole number; absent or null
    // values take their defaults; repeated template ids keep their first place only.
    static OnboardingChildEntity fromJson(const DocumentMap& map);
    DocumentMap toJson() const;

    // Keeps the id.
    OnboardingChildEntity copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const QString& name() const { return name_; }
    qint64 weekdayLimit() const { return weekdayLimit_; }
    qint64 weekendLimit() const { return weekendLimit_; }
    qint64 weekdayTokenLimit() const { return weekdayTokenLimit_; }
    qint64 weekendTokenLimit() const { return weekendTokenLimit_; }
    qint64 age() const { return age_; }
    const QStringList& activityTemplateIds() const { return activityTemplateIds_; }

    // The age in years: the current local year minus the birth year.
    qint64 realKidAge() const;
    // The localised complaint when the weekday free and token time together pass one day;
    // nothing otherwise.
    std::optional<QString> errorMessage() const;

    // Every field and the id.
    bool operator==(const OnboardingChildEntity& other) const = default;

private:
    OnboardingChildEntity(QString id, Fields fields);

    QString id_;
    QString name_;
    qint64 weekdayLimit_;
    qint64 weekendLimit_;
    qint64 weekdayTokenLimit_;
    qint64 weekendTokenLimit_;
    qint64 age_;
    QStringList activityTemplateIds_;
};

} // namespace zentavo

#pragma once

#include "foundation/document_map.h"
#include "foundation/enum_traits.h"
#include "foundation/timestamp.h"
#include "foundation/tuple.h"
#include "model/calendar.h"
#include "model/consequences_type.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

namespace zentavo {

class Device;
class Profile;
class Avatar;

// Whether a rule allows a mode with its own budget or blocks it; stored by name.
enum class ModeRuleType { ALLOWED, RESTRICTED };

template <> struct EnumTraits<ModeRuleType> {
    static constexpr std::string_view typeName = "ModeRuleType";
    static constexpr std::array<std::string_view, 2> names { "ALLOWED", "RESTRICTED" };
};

// "Allowed" or "Restricted".
QString title(ModeRuleType type);

// For some children, devices and modes ("ALL" standing for every one), during its calendars,
// a mode is allowed with its own daily budget and multipliers, or blocked
// ("accounts"/a/"mode_rule"/id).
class ModeRule {
public:
    // (avatar id, date "yyyy-MM-dd" or nothing for every day).
    using Exclusion = Tuple<QString, std::optional<QString>>;

    struct Fields {
        std::optional<QString> id {};
        bool enabled = true;
        QString name {};
        ModeRuleType ruleType = ModeRuleType::ALLOWED;
        // Nothing: 1 for RESTRICTED, 0 for ALLOWED.
        std::optional<qint64> priority {};
        QStringList modes {};
        QStringList avatars {};
        QStringList devices {};
        QList<Calendar> calendars {};
        qint64 userBaseTime = 0;
        qint64 maxAllowedTime = 0;
        double multiplier = 0;
        double illegalMultiplier = 0;
        double minutesPerToken = 0;
        qint64 warning = 0;
        bool allowConcurrency = true;
        std::optional<Timestamp> ttl {};
        QList<Exclusion> excludeCalendars {};
    };

    // enabled, priority and excludeCalendars are never replaced by a copy.
    struct Changes {
        std::optional<std::optional<QString>> id {};
        std::optional<QString> name {};
        std::optional<ModeRuleType> ruleType {};
        std::optional<QStringList> modes {};
        std::optional<QStringList> avatars {};
        std::optional<QStringList> devices {};
        std::optional<QList<Calendar>> calendars {};
        std::optional<qint64> userBaseTime {};
        std::optional<qint64> maxAllowedTime {};
        std::optional<double> multiplier {};
        std::optional<double> illegalMultiplier {};
        std::optional<double> minutesPerToken {};
        std::optional<qint64> warning {};
        std::optional<bool> allowConcurrency {};
        std::optional<std::optional<Timestamp>> ttl {};
    };

    static inline const QString all = QStringLiteral("ALL");

    explicit ModeRule(Fields fields);
    // A new rule for the editor.
    static ModeRule instance();
    // The start of an activity's overdue-consequence rule.
    static ModeRule restrictedInstance(const QString& id);

    // Nothing (logged) when the document cannot be read.
    static std::optional<ModeRule> fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // 17 keys; no id.
    DocumentMap forRequest() const;
    ModeRule copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return f_.id; }
    const Fields& fields() const { return f_; }
    bool enabled() const { return f_.enabled; }
    const QString& name() const { return f_.name; }
    ModeRuleType ruleType() const { return f_.ruleType; }
    qint64 priority() const { return f_.priority.value_or(0); }
    const QStringList& modes() const { return f_.modes; }
    const QStringList& avatars() const { return f_.avatars; }
    const QStringList& devices() const { return f_.devices; }
    const QList<Calendar>& calendars() const { return f_.calendars; }
    qint64 userBaseTime() const { return f_.userBaseTime; }
    qint64 maxAllowedTime() const { return f_.maxAllowedTime; }
    double multiplier() const { return f_.multiplier; }
    double illegalMultiplier() const { return f_.illegalMultiplier; }
    double minutesPerToken() const { return f_.minutesPerToken; }
    qint64 warning() const { return f_.warning; }
    bool allowConcurrency() const { return f_.allowConcurrency; }
    const std::optional<Timestamp>& ttl() const { return f_.ttl; }
    const QList<Exclusion>& excludeCalendars() const { return f_.excludeCalendars; }

    // By priority, ascending.
    int compareTo(const ModeRule& other) const;
    // The listed ones, in the given order; "ALL" is not expanded.
    QList<Profile> getModes(const QList<Profile>& profiles) const;
    QList<Device> getDevices(const QList<Device>& devices) const;
    QList<Avatar> getAvatars(const QList<Avatar>& avatars) const;
    ConsequencesType getConsequencesType() const;
    // Overdue-consequence rules quote their activity's name.
    bool isConsequencesForActivity() const;

    // id to allowConcurrency (ttl and exclusions are not shown).
    QString toString() const;
    bool operator==(const ModeRule& other) const;

private:
    Fields f_;
};

} // namespace zentavo

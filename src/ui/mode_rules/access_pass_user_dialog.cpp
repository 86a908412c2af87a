#include "ui/mode_rules/access_pass_user_dialog.h"

#include "foundation/enum_traits.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/mode_rule_service.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/cards/temporary_rule_removal.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/time_field.h"

namespace zentavo {

AccessPassUserDialog::AccessPassUserDialog(
    const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule, QWidget* parent)
    : TemporaryRuleDialog(services, std::move(child), std::move(rule),
        Look {
            .page = QStringLiteral("access_pass_user_dialog"),
            .titleKey = "dialog_title_new",
            .cardId = "3.1",
            .submitKey = "grant",
            .submitStyle = ButtonStyles::PRIMARY_GREEN(),
            .successKey = "successfully_grant_msg_new",
            .learningAction = LearningActionEnum::ALLOWANCE_MODE_RULE_CREATED,
            .allModesRowId = QStringLiteral("tid_select_all_modes"),
        },
        parent)
{
    setObjectName(QStringLiteral("AccessPassUserDialog"));
    const QDateTime now = services.time.dateTimeNow();
    customTime_ = QTime(now.time().hour(), now.time().minute());
    if (rule_)
        accessType_ = AccessTypeExtension::fromMultiplier(rule_->multiplier());
    build();
}

void AccessPassUserDialog::setAccessType(AccessType type)
{
    accessType_ = type;
}

void AccessPassUserDialog::setCustomTime(const QTime& time)
{
    customTime_ = time;
}

QList<Profile> AccessPassUserDialog::offeredFrom(const QList<Profile>& all) const
{
    return all;
}

QWidget* AccessPassUserDialog::customField()
{
    auto* field = new TimeField(
        TimeField::Params {
            .label = text("custom_field_name_new"),
            .value = customTime_.isValid() ? TimeOfDayExtensions::formatWithSeconds(customTime_)
                                           : QStringLiteral("00:00:00"),
            .onChanged = [this](const QTime& time) { setCustomTime(time); },
        },
        s_.time);
    field->setObjectName(QStringLiteral("block_dialog_custom_field"));
    return field;
}

QWidget* AccessPassUserDialog::extraField()
{
    return new InputDropdownField<AccessType>(InputDropdownField<AccessType>::Params {
        .id = QStringLiteral("access_pass_user_dialog::access_type"),
        .findValue = [](const AccessType& type) { return valueName(type); },
        .label = text("access_type"),
        .items = { AccessType::FREE_PASS, AccessType::DISCOUNT_50_PERCENT_PASS, AccessType::ACCESS_PASS },
        .value = accessType_,
        .onChanged =
            [this](const std::optional<AccessType>& type) {
                if (type)
                    setAccessType(*type);
            },
        .itemLabel = [](const AccessType& type) { return AccessTypeExtension::label(type); },
    });
}

QDateTime AccessPassUserDialog::customEnd() const
{
    return TimeOfDayExtensions::toDateTime(customTime_, s_.time.now());
}

QCoro::Task<Outcome<QString>> AccessPassUserDialog::create(QStringList modeIds, Timestamp end)
{
    return s_.modeRules.accessPassAvatarUntil(child(), modeIds, end, accessType_);
}

QString AccessPassUserDialog::removedText(const QStringList& modeNames) const
{
    return TemporaryRuleRemoval::revokedModesText(child().name(), modeNames);
}

QString AccessPassUserDialog::createdText(
    bool allModes, const QStringList& modeNames, const QDateTime& end) const
{
    const QString head = QStringLiteral("Access pass [") + AccessTypeExtension::label(accessType_)
        + QStringLiteral("] for ");
    // One pass "has been granted", as its taking back "has been revoked".
    const QString until
        = QStringLiteral(" has been granted until ") + TZDateTimeExtensions::toFriendlyTime(end);
    if (allModes)
        return head + QStringLiteral("all modes for ") + child().name() + until;
    return head + QStringLiteral("modes ") + modeNames.join(QStringLiteral(", ")) + QStringLiteral(" for ")
        + child().name() + until;
}

std::unique_ptr<AccessPassUserDialog> AccessPassUserDialog::makeNamed(
    const ModeRulesServices& services, const QVariantMap& arguments)
{
    const auto found = childAndRule(services, arguments, QStringLiteral("AccessPassUserDialog"));
    return found ? std::make_unique<AccessPassUserDialog>(services, found->first, found->second) : nullptr;
}

} // namespace zentavo

#include "moc_access_pass_user_dialog.cpp"

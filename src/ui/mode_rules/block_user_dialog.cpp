/*
 * Fits TemporaryRuleDialog out for blocking a child: the Look handed to its constructor sets
 * wording and styling, and the overrides supply the modes on offer, the field for a custom end,
 * the service call and the texts shown afterwards. The state kept here is customEnd_, which starts
 * at the current time, is changed by the date field through setCustomEnd and is read back as a
 * QDateTime by customEnd().
 */
#include "ui/mode_rules/block_user_dialog.h"

#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/mode_rule_service.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/cards/temporary_rule_removal.h"
#include "widgets/fields/date_time_field.h"

namespace zentavo {

BlockUserDialog::BlockUserDialog(
    const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule, QWidget* parent)
    : TemporaryRuleDialog(services, std::move(child), std::move(rule),
        Look {
            .page = QStringLiteral("block_user_dialog"),
            .titleKey = "dialog_title",
            .cardId = "3.2",
            .submitKey = "block",
            .submitStyle = ButtonStyles::DANGER(),
            .successKey = "successfully_blocked_msg",
            .learningAction = LearningActionEnum::RESTRICTED_MODE_RULE_CREATED,
            .allModesRowId = std::nullopt,
        },
        parent)
    , customEnd_(services.time.now())
{
    setObjectName(QStringLiteral("BlockUserDialog"));
    // Called here and not left to the base constructor: while the base is being constructed,
    // virtual calls do not reach this class's overrides and customEnd_ is not yet set.
    build();
}

void BlockUserDialog::setCustomEnd(const Timestamp& end)
{
    customEnd_ = end;
}

QList<Profile> BlockUserDialog::offeredFrom(const QList<Profile>& all) const
{
    // Only modes linked to the child itself; a link through the whole account does not count.
    QList<Profile> linked;
    for (const Profile& mode : all) {
        if (mode.isAvatarRegistered(child().id()))
            linked.append(mode);
    }
    return linked;
}

QWidget* BlockUserDialog::customField()
{
    // The range runs from the start of today, so that today itself can be chosen, to one year from
    // now.
    const Timestamp now = s_.time.now();
    return new DateTimeField(
        DateTimeField::Params {
            .id = QStringLiteral("block_dialog_custom_field"),
            .label = text("custom_field_name"),
            .value = customEnd_,
            .onChanged = [this](const Timestamp& end) { setCustomEnd(end); },
            .firstDate = TimestampExtensions::toDayStart(now),
            .lastDate = Timestamp::fromDateTime(s_.time.dateTimeNow().addYears(1)),
        },
        s_.time);
}

QDateTime BlockUserDialog::customEnd() const
{
    return TimestampExtensions::toDateTime(customEnd_);
}

QCoro::Task<Outcome<QString>> BlockUserDialog::create(QStringList modeIds, Timestamp end)
{
    // The service's task is handed on without being awaited here, so its outcome reaches the
    // awaiting caller unchanged.
    return s_.modeRules.blockAvatarUntil(child(), end, modeIds);
}

QString BlockUserDialog::removedText(const QStringList& modeNames) const
{
    return TemporaryRuleRemoval::unblockedText(child().name(), modeNames);
}

// Names the modes unless all are blocked: Chess and Golf give "The modes Chess, Golf for", then
// the child's name and the end.
QString BlockUserDialog::createdText(bool allModes, const QStringList& modeNames, const QDateTime& end) const
{
    const QString when = TZDateTimeExtensions::toFriendlyDateTime(end, false);
    if (allModes)
        return QStringLiteral("All modes for ") + child().name() + QStringLiteral(" have been blocked until ")
            + when;
    return QStringLiteral("The modes ") + modeNames.join(QStringLiteral(", ")) + QStringLiteral(" for ")
        + child().name() + QStringLiteral(" have been blocked until ") + when;
}

std::unique_ptr<BlockUserDialog> BlockUserDialog::makeNamed(
    const ModeRulesServices& services, const QVariantMap& arguments)
{
    // Null when childAndRule finds nothing for the arguments, so callers must test the result.
    const auto found = childAndRule(services, arguments, QStringLiteral("BlockUserDialog"));
    return found ? std::make_unique<BlockUserDialog>(services, found->first, found->second) : nullptr;
}

} // namespace zentavo

#include "moc_block_user_dialog.cpp"

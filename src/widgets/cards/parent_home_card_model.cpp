#include "widgets/cards/parent_home_card_model.h"

#include "foundation/time_service.h"
#include "hub/agenda_builder.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "model/friendly_token_gems.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "services/temporary_rule_names.h"
#include "widgets/cards/child_card_model.h"
#include "widgets/cards/temporary_rule_removal.h"

namespace zentavo {

ParentHomeCardModel::ParentHomeCardModel(Services services, QString avatarId, QObject* parent)
    : QObject(parent)
    , s_(services)
    , avatarId_(std::move(avatarId))
{
    HubStreams& streams = s_.hub.streams();
    // In this order; each stream hands over its current value at once.
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatar_.reset();
        for (const Avatar& avatar : list.value_or(QList<Avatar>())) {
            if (avatar.id() == avatarId_ && !avatar.isPlaceholder()) {
                avatar_ = avatar;
                break;
            }
        }
        Q_EMIT changed();
    });
    balancesListener_ = streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& map) {
            balance_.reset();
            if (map && map->contains(avatarId_))
                balance_ = map->value(avatarId_);
            Q_EMIT changed();
        });
    rulesListener_ = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& list) {
        modeRules_ = ModeRuleService::filterByAvatarId(list.value_or(QList<ModeRule>()), avatarId_);
        Q_EMIT changed();
    });
    agendaListener_ = streams.todaysAvatarsAgenda.listen(
        this, [this](const std::optional<QList<ActivitiesAgenda>>& list) {
            agenda_.reset();
            const QString id = AgendaBuilder::avatarSmartIdPrefix + avatarId_;
            for (const ActivitiesAgenda& agenda : list.value_or(QList<ActivitiesAgenda>())) {
                if (agenda.fields().avatarId == id) {
                    agenda_ = agenda;
                    break;
                }
            }
            Q_EMIT changed();
        });
}

ParentHomeCardModel::~ParentHomeCardModel()
{
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.avatarsBalances.removeListener(balancesListener_);
    streams.listOfModeRules.removeListener(rulesListener_);
    streams.todaysAvatarsAgenda.removeListener(agendaListener_);
}

ParentHomeCardModel::Balances ParentHomeCardModel::balances() const
{
    if (!balance_)
        return {};
    const std::optional<Account>& account = s_.hub.streams().selectedAccount.currentValue();
    return {
        FriendlyTokenGems::toFriendlyPoints(balance_->tokens()),
        FriendlyTokenGems::toFriendlyPoints(balance_->gems()),
        FriendlyTokenGems::toFriendlyMoneyPoints(balance_->poketMoney(),
            account ? std::optional<CurrencyEnum>(account->currency()) : std::nullopt),
    };
}

ParentHomeCardModel::Counters ParentHomeCardModel::counters() const
{
    if (!agenda_)
        return {};
    const ActivitiesAgenda::Fields& f = agenda_->fields();
    return { f.outstanding + f.rejected, f.forApproval, f.completed };
}

bool ParentHomeCardModel::showsLocation() const
{
    const std::optional<Account>& account = s_.hub.streams().selectedAccount.currentValue();
    return account && account->isFeautureEnabled(AccountFeatures::LOCATION_TRACKING);
}

std::optional<ModeRule> ParentHomeCardModel::ruleInForce(ModeRuleType type, const QString& name) const
{
    for (const ModeRule& rule : ChildCardModel::matchedAt(modeRules_, s_.calendars, s_.time.dateTimeNow())) {
        if (rule.ruleType() == type && rule.name() == name)
            return rule;
    }
    return std::nullopt;
}

std::optional<ModeRule> ParentHomeCardModel::blockRule() const
{
    return ruleInForce(ModeRuleType::RESTRICTED, TemporaryRuleNames::userBlocked);
}

std::optional<ModeRule> ParentHomeCardModel::passRule() const
{
    return ruleInForce(ModeRuleType::ALLOWED, TemporaryRuleNames::accessPass);
}

QList<ParentHomeCardModel::MenuEntry> ParentHomeCardModel::menuEntries() const
{
    QList<MenuEntry> entries;
    if (blockRule())
        entries << MenuEntry::unblockUser << MenuEntry::editBlock;
    else if (passRule())
        entries << MenuEntry::blockUser << MenuEntry::revokeAccessPass << MenuEntry::editAccessPass;
    else
        entries << MenuEntry::blockUser << MenuEntry::accessPass;
    entries << MenuEntry::settings;
    return entries;
}

QString ParentHomeCardModel::textKey(MenuEntry entry)
{
    switch (entry) {
    case MenuEntry::blockUser:
        return QStringLiteral("pagetitle_block_user");
    case MenuEntry::accessPass:
        return QStringLiteral("pagetitle_access_pass_new");
    case MenuEntry::revokeAccessPass:
        return QStringLiteral("pagetitle_revoke_access_pass_user_new");
    case MenuEntry::editAccessPass:
        return QStringLiteral("pagetitle_edit_access_pass_new");
    case MenuEntry::unblockUser:
        return QStringLiteral("pagetitle_unblock_user");
    case MenuEntry::editBlock:
        return QStringLiteral("pagetitle_edit_users_block");
    case MenuEntry::settings:
        break;
    }
    return QStringLiteral("pagetitle_user_setting");
}

QCoro::Task<Outcome<void>> ParentHomeCardModel::removeAndRecord(ModeRule rule, QString reason)
{
    // The card may be gone when the delete answers: nothing of it is read after the wait.
    const std::optional<QString> targetUser
        = avatar_ ? std::optional<QString>(avatar_->userId()) : std::optional<QString>();
    return TemporaryRuleRemoval::removeAndRecord(
        s_.modeRules, s_.actions, std::move(rule), std::move(reason), targetUser);
}

QCoro::Task<Outcome<void>> ParentHomeCardModel::unblockUser(ModeRule rule)
{
    const QString name = avatar_ ? avatar_->name() : QString();
    return removeAndRecord(std::move(rule), TemporaryRuleRemoval::unblockedText(name));
}

QCoro::Task<Outcome<void>> ParentHomeCardModel::revokeAccessPass(ModeRule rule)
{
    const QString name = avatar_ ? avatar_->name() : QString();
    return removeAndRecord(std::move(rule), TemporaryRuleRemoval::revokedText(name));
}

} // namespace zentavo

#include "moc_parent_home_card_model.cpp"

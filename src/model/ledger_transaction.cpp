/*
 * Converts ledger entries between stored documents and values, and works out the signed amounts an
 * entry stands for. Reading fills a Fields and hands it to the constructor, and a copy starts from
 * the old Fields. Two methods give amounts: recurentPoints derives them from `given`, using the
 * account's rates for conversions, while appliedPoints takes `resultPoints` and adjusts signs
 * only. The action decides the sign in both, so a new action that takes something away has to be
 * handled in both.
 */
#include "model/ledger_transaction.h"

#include "foundation/text_form.h"
#include "foundation/transaction_action.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/balance_action_table.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

#include <cmath>

namespace zentavo {

using RecordReading::optionalOf;
using RecordReading::required;

LocKey locKey(ConcreteType type)
{
    return LocKey(QStringLiteral("global"), valueName(type).toLower());
}

QString title(ConcreteType type)
{
    return locKey(type).text();
}

TransactionMeta TransactionMeta::fromDocumentSnapshot(const DocumentValue* value)
{
    // An entry without links is accepted, so a missing or null value ends here before the
    // conversion to a map is tried. Written back, the empty meta becomes a map with three nulls,
    // not a missing key.
    if (!value || value->isNull())
        return {};
    const DocumentMap map = fromDocumentValue<DocumentMap>(value, QStringLiteral("meta"));
    return TransactionMeta { optionalOf<QString>(map, QStringLiteral("recurrentTransactionId")),
        optionalOf<QString>(map, QStringLiteral("activityId")),
        optionalOf<QString>(map, QStringLiteral("activityName")) };
}

DocumentMap TransactionMeta::forRequest() const
{
    return DocumentMap { { QStringLiteral("recurrentTransactionId"),
                             toDocumentValue(recurrentTransactionId) },
        { QStringLiteral("activityId"), toDocumentValue(activityId) },
        { QStringLiteral("activityName"), toDocumentValue(activityName) } };
}

QString TransactionMeta::toString() const
{
    return QStringLiteral("TransactionMeta{recurrentTransactionId: ") + textFormOf(recurrentTransactionId)
        + QStringLiteral(", activityId: ") + textFormOf(activityId) + QStringLiteral(", activityName: ")
        + textFormOf(activityName) + QLatin1Char('}');
}

LedgerTransaction::LedgerTransaction(QString id, Fields fields)
    : id_(std::move(id))
    , f_(std::move(fields))
{
}

LedgerTransaction LedgerTransaction::fromDocumentSnapshot(const QString& documentId, const DocumentMap& data)
{
    Fields f;
    f.avatarMap = required<DocumentMap>(data, QStringLiteral("avatarMap"));
    f.accountId = required<QString>(data, QStringLiteral("accountId"));
    f.action = required<QString>(data, QStringLiteral("action"));
    f.createdAt = required<Timestamp>(data, QStringLiteral("createdAt"));
    f.avatarId = optionalOf<QString>(data, QStringLiteral("avatarId"));
    // Relies on `avatarMap` having been read above. The empty check guards the dereference of
    // begin(); with an empty map the id stays absent.
    if (!f.avatarId && !f.avatarMap.isEmpty())
        f.avatarId = f.avatarMap.begin()->first;
    f.description = optionalOf<QString>(data, QStringLiteral("description")).value_or(QString());
    // A missing result becomes a present but empty text, which does not equal the absent result of
    // a default Fields.
    f.result = optionalOf<QString>(data, QStringLiteral("result")).value_or(QString());
    f.doneAt = optionalOf<Timestamp>(data, QStringLiteral("doneAt"));
    f.success = optionalOf<bool>(data, QStringLiteral("success"));
    f.createdByAvatarId = optionalOf<QString>(data, QStringLiteral("createdByAvatarId"));
    f.linkedSessionId = optionalOf<QString>(data, QStringLiteral("linkedSessionId"));
    f.given = ActivityReward::fromJson(required<DocumentMap>(data, QStringLiteral("given")));
    if (const auto points = optionalOf<DocumentMap>(data, QStringLiteral("resultPoints")))
        f.resultPoints = ActivityReward::fromJson(*points);
    f.recurringCalendars
        = Calendar::fromDocumentSnapshotAsList(data.find(QStringLiteral("recurringCalendars")));
    f.meta = TransactionMeta::fromDocumentSnapshot(data.find(QStringLiteral("meta")));
    // A missing list reads as an empty one. Names are matched in exact case, and a name that no
    // value has is skipped, so an unknown kind does not make the entry unreadable.
    for (const DocumentValue& element :
        optionalOf<DocumentList>(data, QStringLiteral("concreteTypes")).value_or(DocumentList())) {
        const QString text = element.toString();
        if (const auto type = findEnum<ConcreteType>([&](ConcreteType t) { return valueName(t) == text; }))
            f.concreteTypes.append(*type);
    }
    return LedgerTransaction(documentId, std::move(f));
}

DocumentMap LedgerTransaction::forRequest() const
{
    // The action goes out as the text that is held, so one this program does not know survives
    // being read and written back.
    return DocumentMap {
        { QStringLiteral("accountId"), f_.accountId },
        { QStringLiteral("action"), f_.action },
        { QStringLiteral("avatarMap"), f_.avatarMap },
        { QStringLiteral("avatarId"), toDocumentValue(f_.avatarId) },
        { QStringLiteral("createdAt"), f_.createdAt },
        { QStringLiteral("description"), f_.description },
        { QStringLiteral("given"), f_.given.forRequest() },
        { QStringLiteral("doneAt"), toDocumentValue(f_.doneAt) },
        { QStringLiteral("recurringCalendars"), forRequestList(f_.recurringCalendars) },
        { QStringLiteral("createdByAvatarId"), toDocumentValue(f_.createdByAvatarId) },
        { QStringLiteral("meta"), f_.meta.forRequest() },
        { QStringLiteral("linkedSessionId"), toDocumentValue(f_.linkedSessionId) },
    };
}

// Fields that may be absent have a doubly optional change: an empty outer value keeps the field,
// while a filled outer value holding nothing clears it. A `doneAt` change of the second kind
// removes the time; leaving the change out keeps it.
LedgerTransaction LedgerTransaction::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.accountId)
        f.accountId = *c.accountId;
    if (c.action)
        f.action = *c.action;
    if (c.avatarMap)
        f.avatarMap = *c.avatarMap;
    if (c.avatarId)
        f.avatarId = *c.avatarId;
    if (c.createdAt)
        f.createdAt = *c.createdAt;
    if (c.description)
        f.description = *c.description;
    if (c.doneAt)
        f.doneAt = *c.doneAt;
    if (c.given)
        f.given = *c.given;
    if (c.result)
        f.result = *c.result;
    if (c.resultPoints)
        f.resultPoints = *c.resultPoints;
    if (c.success)
        f.success = *c.success;
    if (c.recurringCalendars)
        f.recurringCalendars = *c.recurringCalendars;
    if (c.createdByAvatarId)
        f.createdByAvatarId = *c.createdByAvatarId;
    if (c.meta)
        f.meta = *c.meta;
    if (c.linkedSessionId)
        f.linkedSessionId = *c.linkedSessionId;
    if (c.concreteTypes)
        f.concreteTypes = *c.concreteTypes;
    return LedgerTransaction(c.id.value_or(id_), std::move(f));
}

// Works on the exact action text; an action in neither group below, unknown ones included, returns
// `given` as it is.
ActivityReward LedgerTransaction::recurentPoints(const Account* account) const
{
    const ActivityReward& g = f_.given;
    const QString& a = f_.action;
    // A taken-back reward and a session's charge hold what they take away, as the removals do.
    if (a == QStringLiteral("money-remove") || a == QStringLiteral("tokens-remove")
        || a == QStringLiteral("gems-remove") || a == QStringLiteral("activity-reject")
        || a == QStringLiteral("session-for-tokens"))
        return ActivityReward(g.bancBalance(), -g.gems(), -g.poketMoney(), -g.tokens());
    if (a == QStringLiteral("tokens-to-gems") || a == QStringLiteral("gems-to-money")
        || a == QStringLiteral("gems-to-tokens")) {
        // A null account is allowed: the rates are then asked for with no options instead of
        // through the pointer.
        const auto rates = BalanceActionTable::Rates::of(
            account ? std::optional(account->rateOptions()) : std::optional<RateOptions>());
        // The source amount turns negative and the target amount is computed from it, replacing
        // whatever `given` held there. At 10 tokens to a gem, 30 tokens read as -30 tokens and 3
        // gems; the opposite action multiplies, so 3 gems read as -3 gems and 30 tokens.
        if (a == QStringLiteral("tokens-to-gems"))
            return g.copyWith({ .gems = g.tokens() / rates.tokensIntoOneGem, .tokens = -g.tokens() });
        if (a == QStringLiteral("gems-to-tokens"))
            return g.copyWith({ .gems = -g.gems(), .tokens = g.gems() * rates.tokensIntoOneGem });
        // Only gems-to-money is left at this point. At 5 gems to one unit of money, 20 gems read
        // as -20 gems and 4 money.
        return g.copyWith({ .gems = -g.gems(), .poketMoney = g.gems() / rates.gemsIntoOneMoney });
    }
    return g;
}

ActivityReward LedgerTransaction::appliedPoints() const
{
    const ActivityReward& r = f_.resultPoints;
    const std::optional<TransactionAction> action
        = TransactionActionParser::toTransactionActionEnum(f_.action);
    // An action that cannot be parsed gives no direction, so the stored signs stand.
    if (!action)
        return r;
    // Forces the sign rather than flipping it: 5 and -5 both give -5, so an amount already stored
    // as negative stays negative. Zero is split off because negating it would give a negative
    // zero.
    const auto taken = [](double amount) { return amount == 0 ? 0.0 : -std::abs(amount); };
    switch (*action) {
    case TransactionAction::MONEY_REMOVE:
    case TransactionAction::TOKENS_REMOVE:
    case TransactionAction::GEMS_REMOVE:
    case TransactionAction::ACTIVITY_REJECT:
    case TransactionAction::SESSION_FOR_TOKENS:
        return ActivityReward(r.bancBalance(), taken(r.gems()), taken(r.poketMoney()), taken(r.tokens()));
    // In a conversion only the amount given up is forced negative; the amount gained keeps its
    // stored sign.
    case TransactionAction::TOKENS_TO_GEMS:
        return r.copyWith({ .tokens = taken(r.tokens()) });
    case TransactionAction::GEMS_TO_MONEY:
    case TransactionAction::GEMS_TO_TOKENS:
        return r.copyWith({ .gems = taken(r.gems()) });
    default:
        return r;
    }
}

QList<Avatar> LedgerTransaction::getAvatar(const QList<Avatar>& avatars) const
{
    QList<Avatar> result;
    // Walks the list passed in, so the result keeps that order, and ids in the map without a
    // matching avatar are ignored.
    for (const Avatar& avatar : avatars)
        if (f_.avatarMap.contains(avatar.id()))
            result.append(avatar);
    return result;
}

QString LedgerTransaction::toString() const
{
    QStringList types;
    for (ConcreteType type : f_.concreteTypes)
        types.append(textForm(type));
    const QStringList parts {
        QStringLiteral("id: ") + id_,
        QStringLiteral("accountId: ") + f_.accountId,
        QStringLiteral("action: ") + f_.action,
        QStringLiteral("avatarMap: ") + textFormOf(f_.avatarMap),
        QStringLiteral("avatarId: ") + textFormOf(f_.avatarId),
        QStringLiteral("createdAt: ") + f_.createdAt.toString(),
        QStringLiteral("description: ") + f_.description,
        QStringLiteral("doneAt: ") + textFormOf(f_.doneAt),
        QStringLiteral("given: ") + f_.given.toString(),
        QStringLiteral("result: ") + textFormOf(f_.result),
        QStringLiteral("resultPoints: ") + f_.resultPoints.toString(),
        QStringLiteral("success: ") + textFormOf(f_.success),
        QStringLiteral("recurringCalendars: ") + textFormOf(f_.recurringCalendars),
        QStringLiteral("createdByAvatarId: ") + textFormOf(f_.createdByAvatarId),
        QStringLiteral("meta: ") + f_.meta.toString(),
        QStringLiteral("linkedSessionId: ") + textFormOf(f_.linkedSessionId),
        QStringLiteral("concreteTypes: [") + types.join(QStringLiteral(", ")) + QLatin1Char(']'),
    };
    return QStringLiteral("LedgerTransaction{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool LedgerTransaction::operator==(const LedgerTransaction& o) const
{
    const Fields& a = f_;
    const Fields& b = o.f_;
    // Listed by hand because the calendars are left out. A field added to Fields has to be added
    // here too, or entries that differ only in it count as equal.
    return id_ == o.id_ && a.accountId == b.accountId && a.action == b.action && a.avatarMap == b.avatarMap
        && a.avatarId == b.avatarId && a.createdAt == b.createdAt && a.description == b.description
        && a.doneAt == b.doneAt && a.given == b.given && a.result == b.result
        && a.resultPoints == b.resultPoints && a.success == b.success
        && a.createdByAvatarId == b.createdByAvatarId && a.meta == b.meta
        && a.linkedSessionId == b.linkedSessionId && a.concreteTypes == b.concreteTypes;
}

bool streamEquals(const LedgerTransaction& a, const LedgerTransaction& b)
{
    // Two entries that differ only in their calendars are equal under == but not here, so a
    // schedule change is still noticed.
    return a == b && a.fields().recurringCalendars == b.fields().recurringCalendars;
}

} // namespace zentavo

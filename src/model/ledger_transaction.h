#pragma once

#include "foundation/document_map.h"
#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/timestamp.h"
#include "model/activity_reward.h"
#include "model/calendar.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace zentavo {

class Account;
class Avatar;

// The kinds of amount a ledger entry touches; stored by name.
enum class ConcreteType { TOKENS, GEMS, MONEY };

template <> struct EnumTraits<ConcreteType> {
    static constexpr std::string_view typeName = "ConcreteType";
    static constexpr std::array<std::string_view, 3> names { "TOKENS", "GEMS", "MONEY" };
};

// Page "global", key "tokens", "gems" or "money".
LocKey locKey(ConcreteType type);
QString title(ConcreteType type);

// Links of a ledger entry to what it came from.
class TransactionMeta {
public:
    std::optional<QString> recurrentTransactionId {};
    std::optional<QString> activityId {};
    std::optional<QString> activityName {};

    // Nothing or null gives the empty meta; TypeError on a value that is not text.
    static TransactionMeta fromDocumentSnapshot(const DocumentValue* value);
    // The three keys, nulls included.
    DocumentMap forRequest() const;
    QString toString() const;
    bool operator==(const TransactionMeta&) const = default;
};

// One entry of the family's ledger (the document store has its own Transaction)
// ("accounts"/a/"transactions"/id): a one-time entry (no calendars) or a scheduled one.
class LedgerTransaction {
public:
    struct Fields {
        QString accountId {};
        // The wire text of a TransactionAction; an unknown text is kept as read.
        QString action {};
        DocumentMap avatarMap {};
        std::optional<QString> avatarId {};
        Timestamp createdAt {};
        QString description {};
        std::optional<Timestamp> doneAt {};
        ActivityReward given {};
        std::optional<QString> result {};
        ActivityReward resultPoints {};
        std::optional<bool> success {};
        QList<Calendar> recurringCalendars {};
        std::optional<QString> createdByAvatarId {};
        TransactionMeta meta {};
        std::optional<QString> linkedSessionId {};
        QList<ConcreteType> concreteTypes {};
    };

    struct Changes {
        std::optional<QString> id {};
        std::optional<QString> accountId {};
        std::optional<QString> action {};
        std::optional<DocumentMap> avatarMap {};
        std::optional<std::optional<QString>> avatarId {};
        std::optional<Timestamp> createdAt {};
        std::optional<QString> description {};
        std::optional<std::optional<Timestamp>> doneAt {};
        std::optional<ActivityReward> given {};
        std::optional<std::optional<QString>> result {};
        std::optional<ActivityReward> resultPoints {};
        std::optional<std::optional<bool>> success {};
        std::optional<QList<Calendar>> recurringCalendars {};
        std::optional<std::optional<QString>> createdByAvatarId {};
        std::optional<TransactionMeta> meta {};
        std::optional<std::optional<QString>> linkedSessionId {};
        std::optional<QList<ConcreteType>> concreteTypes {};
    };

    // An empty id: not stored yet.
    LedgerTransaction(QString id, Fields fields);

    // TypeError for the caller when "avatarMap", "accountId", "action", "createdAt" or
    // "given" is missing or of another type. "avatarId" falls back to the map's first key.
    static LedgerTransaction fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    // 12 keys; never the backend's "result", "resultPoints", "success" or "concreteTypes".
    DocumentMap forRequest() const;
    LedgerTransaction copyWith(Changes changes) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return f_; }
    const QString& action() const { return f_.action; }
    const std::optional<QString>& avatarId() const { return f_.avatarId; }
    const ActivityReward& given() const { return f_.given; }

    // The amounts with their signs at the family's rates (exact action texts). A rate below
    // 1 falls back to the default rates.
    ActivityReward recurentPoints(const Account* account) const;
    // What the backend applied ("resultPoints"), each amount with the sign of its effect on the
    // balance (the action parsed ignoring case, as the balance does): an amount the action takes
    // away reads negative however it was stored, since the local backend once stored a
    // taken-back reward and a session's charge unsigned.
    ActivityReward appliedPoints() const;
    QList<Avatar> getAvatar(const QList<Avatar>& avatars) const;

    QString toString() const;
    // Everything but the calendars.
    bool operator==(const LedgerTransaction& other) const;

private:
    QString id_;
    Fields f_;
};

// Value streams compare entries with their calendars too.
bool streamEquals(const LedgerTransaction& a, const LedgerTransaction& b);

} // namespace zentavo

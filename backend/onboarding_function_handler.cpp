/*
 * Turns the answers of a family's onboarding into documents: account and parent names, one avatar
 * and one user per child, and activities copied from templates. apply() checks the caller and the
 * answers, then does all store work in one transaction, so a family is set up whole or not at all.
 * Inside it, every read comes before the first write, and what the reads found is carried to the
 * writes in local lists. The helpers above it only build model objects and replies and do not
 * touch the store.
 */
#include "backend/onboarding_function_handler.h"

#include "backend/backend_authority.h"
#include "backend/function_dispatcher.h"
#include "backend/identity_setup.h"
#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/clock_source.h"
#include "foundation/enum_parser.h"
#include "foundation/exception.h"
#include "foundation/user_type.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/allowances.h"
#include "model/avatar.h"
#include "model/day.h"
#include "model/onboarding_entity.h"
#include "model/user.h"

namespace zentavo {

namespace {

// Reports unusable answers as the result of the function, with the reason as text, through the
// same FunctionCall::result that reports success with an empty value.
HttpReply failed(const QString& text)
{
    return FunctionCall::result(text);
}

// Builds a week from two kinds of day: five weekdays, then two weekend days. The second figure of
// a Day includes the first, so a limit of 60 with a token limit of 30 gives 60 and 90.
Allowances allowancesOf(const OnboardingChildEntity& child)
{
    // The warning before the end keeps the default of a child's allowance.
    const qint64 warning = Allowances::getInstance(UserType::CHILD).mon().warningSeconds();
    const Day weekday(child.weekdayLimit(), child.weekdayLimit() + child.weekdayTokenLimit(), warning);
    const Day weekend(child.weekendLimit(), child.weekendLimit() + child.weekendTokenLimit(), warning);
    return Allowances(weekday, weekday, weekday, weekday, weekday, weekend, weekend);
}

// Copies a template into an activity that belongs to one avatar. The id is left as nullopt because
// the caller picks the document's name. Creation and change carry the same time, and the parent
// template's id is kept so the copy can be traced back to its source.
Activity activityFrom(
    const ActivityTemplate& source, const QString& avatarId, const QString& name, const Timestamp& now)
{
    const ActivityTemplate::Fields& t = source.fields();
    Activity::Fields a;
    a.avatarMap = DocumentMap { { avatarId, name } };
    a.initialAvatarMap = a.avatarMap;
    a.belongSmartIds = { Avatar::getSmartId(avatarId) };
    a.bonuses = t.bonuses;
    a.createdAt = now;
    a.lastModifyAt = now;
    a.instance = t.templateInstance;
    a.reward = t.reward;
    a.rewardId = t.rewardId;
    a.rewardName = t.rewardName;
    a.tags = t.tags;
    a.calendars = t.calendars;
    a.copyFromActivityTemplate = true;
    a.parentActivityTemplate = source.id();
    return Activity(std::nullopt, a);
}

// Both parameters are taken by value because a coroutine outlives the call expression that started
// it; references could dangle after the first co_await.
QCoro::Task<HttpReply> apply(OnboardingFunctionHandler::Context context, FunctionCall call)
{
    if (!call.bearer) {
        co_return FunctionCall::reply(401, "A valid ID token is required");
    }
    // A missing token and a rejected one get the same reply, so the caller cannot tell which check
    // failed.
    const Outcome<Identity> caller = context.authority.verifyIdToken(*call.bearer);
    if (!caller.ok()) {
        co_return FunctionCall::reply(401, "A valid ID token is required");
    }
    const DocumentMap fields = call.data();
    const QString accountId = call.text(QStringLiteral("accountId"));
    const DocumentValue answers = fields.value(QStringLiteral("data"));
    if (accountId.isEmpty() || !answers.isMap()) {
        co_return failed(QStringLiteral("The onboarding answers are missing"));
    }
    std::optional<OnboardingEntity> record;
    try {
        record = OnboardingEntity::fromJson(answers.toMap());
    } catch (const Exception& e) {
        co_return failed(QStringLiteral("The onboarding answers cannot be read: ") + e.message());
    }
    const std::shared_ptr<DocumentDatabase> store = context.store;
    const QString uid = caller.value().uid;
    // The raw map is kept beside the parsed record because "lang" and "currency" are read from it
    // later.
    const DocumentMap extra = answers.toMap();
    const OnboardingEntity onboarding = *record;
    // The text that the body returns is a verdict: empty means applied, anything else is the
    // reason for a refusal. Errors of the store travel separately, as the Outcome's error. All
    // working data is local to the body, so running it again would start afresh.
    const std::function<QCoro::Task<Outcome<QString>>(Transaction&)> body
        = [store, uid, accountId, onboarding, extra](Transaction& tx) -> QCoro::Task<Outcome<QString>> {
        const DocumentReference accountRef = store->collection(QStringLiteral("accounts")).doc(accountId);
        const DocumentReference userRef = store->collection(QStringLiteral("users")).doc(uid);
        const Outcome<DocumentSnapshot> account = co_await tx.get(accountRef);
        const Outcome<DocumentSnapshot> user = co_await tx.get(userRef);
        if (!account.ok() || !user.ok()) {
            co_return account.ok() ? user.error() : account.error();
        }
        // Membership is taken from the caller's own user document, not from the request: its
        // accountsMap must contain the account. This check comes before any write, so a refusal
        // changes nothing.
        const DocumentValue memberOf = user.value().data().value(QStringLiteral("accountsMap"));
        if (!account.value().exists() || !memberOf.isMap() || !memberOf.toMap().contains(accountId)) {
            co_return QStringLiteral("Only a member of this family can apply its answers");
        }
        const DocumentValue avatarsValue = user.value().data().value(QStringLiteral("avatarsMap"));
        const DocumentMap parentAvatars = avatarsValue.isMap() ? avatarsValue.toMap() : DocumentMap();
        const DocumentValue groups = account.value().data().value(QStringLiteral("groupsMap"));
        // New children join the first group by key order; a family without groups leaves the id
        // empty.
        const QString groupId
            = groups.isMap() && !groups.toMap().isEmpty() ? groups.toMap().keys().first() : QString();

        // The starter mode of a new family: each child is linked to it, so a PC can start the
        // child's time in it. A family without it (removed, or made elsewhere) is left as it is.
        const DocumentReference starterRef
            = store->collection(account_path::collection(accountId, QStringLiteral("profiles")))
                  .doc(IdentitySetup::starterModeId);
        const Outcome<DocumentSnapshot> starter = co_await tx.get(starterRef);
        if (!starter.ok()) {
            co_return starter.error();
        }
        // The existing links are gathered first because the field is later written back as a whole
        // list.
        QStringList starterLinks;
        if (starter.value().exists()) {
            const DocumentValue links = starter.value().data().value(QStringLiteral("linkedSmartIds"));
            for (const DocumentValue& link : links.isList() ? links.toList() : DocumentList()) {
                if (link.isText()) {
                    starterLinks.append(link.toText());
                }
            }
        }
        // Remembered to tell later whether any child was added, and so whether the starter mode
        // needs a write at all.
        const qsizetype starterLinksBefore = starterLinks.size();

        // Holds one entry per non-empty template id, in the order of children and their ids, with
        // nullopt for a missing template. Ids "t1", "", "t2" for the first child and "t1" for the
        // second fill positions 0, 1 and 2. The write loop below walks the same order and depends
        // on these positions.
        QList<std::optional<ActivityTemplate>> templates;
        for (const OnboardingChildEntity& child : onboarding.children()) {
            for (const QString& templateId : child.activityTemplateIds()) {
                if (templateId.isEmpty()) {
                    continue;
                }
                const Outcome<DocumentSnapshot> entry = co_await tx.get(
                    store
                        ->collection(
                            account_path::collection(accountId, QStringLiteral("activity_templates")))
                        .doc(templateId));
                if (!entry.ok()) {
                    co_return entry.error();
                }
                templates.append(entry.value().exists() ? std::optional(
                                     ActivityTemplate::fromDocumentSnapshot(templateId, entry.value().data()))
                                                        : std::nullopt);
            }
        }
        const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
        const QString nickname = onboarding.nickname().value_or(QString());

        DocumentMap accountChanges { { QStringLiteral("name"), onboarding.familyName().value_or(QString()) },
            { QStringLiteral("autoGenerated"), false }, { QStringLiteral("updatedAt"), now } };
        // A value that the enum parser does not know is left out of the update, so the account
        // keeps what it had in that field.
        for (const QString& key : { QStringLiteral("lang"), QStringLiteral("currency") }) {
            const DocumentValue value = extra.value(key);
            const bool known = value.isText()
                && (key == QLatin1String("lang") ? EnumParser::toLangEnum(value.toText()).has_value()
                                                 : EnumParser::toCurrencyEnum(value.toText()).has_value());
            if (known) {
                accountChanges.insert(key, value);
            }
        }
        tx.update(accountRef, accountChanges);
        // Without a nickname the parent's names stay as they are. With one, the user document and
        // each of the parent's avatars named in avatarsMap are changed together.
        if (!nickname.isEmpty()) {
            tx.update(userRef, DocumentMap { { QStringLiteral("name"), nickname } });
            for (const QString& avatarId : parentAvatars.keys()) {
                tx.update(store->collection(account_path::collection(accountId, QStringLiteral("avatars")))
                              .doc(avatarId),
                    DocumentMap { { QStringLiteral("name"), nickname } });
            }
        }

        // Runs across all children and is not reset per child, since templates is one flat list.
        qsizetype templateAt = 0;
        const QList<OnboardingChildEntity>& children = onboarding.children();
        for (qsizetype i = 0; i < children.size(); ++i) {
            const OnboardingChildEntity& child = children.at(i);
            // The ids follow from the child's position and the caller's uid: position 0 and uid
            // "abc" give "kid-0-abc" and "av-kid-0-abc". Applying the answers again therefore
            // addresses the same documents instead of adding more children.
            const QString childUid = QStringLiteral("kid-%1-%2").arg(i).arg(uid);
            const QString avatarId = QStringLiteral("av-") + childUid;
            Avatar::Fields kid;
            kid.userType = UserType::CHILD;
            kid.allowances = allowancesOf(child);
            kid.groupId = groupId;
            kid.name = child.name();
            kid.userId = childUid;
            tx.set(store->collection(account_path::collection(accountId, QStringLiteral("avatars")))
                       .doc(avatarId),
                Avatar(avatarId, kid).forRequest());
            // The user points back to the avatar written above, whose userId names this user; the
            // two ids must stay in step.
            User::Changes person;
            person.accountsMap = DocumentMap { { accountId, onboarding.familyName().value_or(QString()) } };
            person.avatarsMap = DocumentMap { { avatarId, child.name() } };
            person.name = child.name();
            tx.set(store->collection(QStringLiteral("users")).doc(childUid),
                User::getInstance(childUid, UserType::CHILD).copyWith(person).forRequest());
            // The check keeps a repeated run from linking the same child twice.
            if (starter.value().exists() && !starterLinks.contains(Avatar::getSmartId(avatarId))) {
                starterLinks.append(Avatar::getSmartId(avatarId));
            }
            for (const QString& templateId : child.activityTemplateIds()) {
                if (templateId.isEmpty()) {
                    continue;
                }
                // The position moves on before the entry is judged. If it stood still for a
                // missing or placeholder template, each later child would get the wrong one. Blank
                // ids are skipped above because the read loop stored nothing for them.
                const std::optional<ActivityTemplate>& source = templates.at(templateAt++);
                if (!source || source->isPlaceholder()) {
                    continue;
                }
                // Avatar and template together name the activity, so two children can share a
                // template, while a template listed twice for one child ends up in one document.
                tx.set(store->collection(account_path::collection(accountId, QStringLiteral("activities")))
                           .doc(avatarId + QLatin1Char('-') + templateId),
                    activityFrom(*source, avatarId, child.name(), now).forRequest());
            }
        }
        // Links are only ever appended, so a changed size is enough to detect a change.
        if (starterLinks.size() != starterLinksBefore) {
            DocumentList links;
            for (const QString& link : starterLinks) {
                links.append(link);
            }
            tx.update(starterRef, DocumentMap { { QStringLiteral("linkedSmartIds"), links } });
        }
        co_return QString();
    };
    QCoro::Task<Outcome<QString>> run = store->runTransaction<QString>(body);
    const Outcome<QString> applied = co_await std::move(run);
    if (!applied.ok()) {
        co_return FunctionCall::reply(500, applied.error().toString().toUtf8());
    }
    // By now there are two cases left: an empty verdict is success, and any text is a refusal sent
    // with status 403. A failed transaction has already been answered with 500.
    co_return applied.value().isEmpty() ? FunctionCall::result(DocumentValue())
                                        : FunctionCall::reply(403, applied.value().toUtf8());
}

} // namespace

void OnboardingFunctionHandler::registerWith(FunctionDispatcher& dispatcher, Context context)
{
    dispatcher.add(QStringLiteral("applyOnBoardDataNew"),
        [context](FunctionCall call) { return apply(context, std::move(call)); });
}

} // namespace zentavo

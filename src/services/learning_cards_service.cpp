#include "services/learning_cards_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/string_extensions.h"
#include "model/account.h"
#include "services/account_service.h"
#include "services/disk_file_cache.h"
#include "services/service_writes.h"

#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

namespace zentavo {

namespace {

const QString tutorialsPage = QStringLiteral("tutorials");
const QString imagePrefix = QStringLiteral("parent_learning_cards/");
const QString startedKey = QStringLiteral("startedLearningCards");
const QString waitingKey = QStringLiteral("waitingReviewLearningCards");
const QString completedKey = QStringLiteral("completedLearningCards");
const QString whatsNewPrefix = QStringLiteral("whats_new_");

// A step written as its text key, with "|L" when it has a button label (the text key
// followed by "_action") and "|T" when its text is on the tutorials page.
LearningCard::Step step(const char* written)
{
    const QString text = QString::fromLatin1(written);
    const QString key = text.section(QLatin1Char('|'), 0, 0);
    const QString mark = text.section(QLatin1Char('|'), 1, 1);
    const QString& page = mark == QLatin1String("T") ? tutorialsPage : LearningCardsService::cardsPage;
    std::optional<LocKey> label;
    if (mark == QLatin1String("L"))
        label = LocKey(LearningCardsService::cardsPage, key + QStringLiteral("_action"));
    return LearningCard::Step(LocKey(page, key), label);
}

struct Row {
    const char* id;
    const char* title;
    quint32 color;
    const char* image;
    std::initializer_list<const char*> steps;
    std::optional<LearningActionEnum> action;
    QStringList nextCards;
    bool needsReview;
};

LearningCard card(const Row& row, std::optional<QStringList> requiredCards = std::nullopt)
{
    QList<LearningCard::Step> steps;
    for (const char* written : row.steps)
        steps.append(step(written));
    return LearningCard(LearningCard::Fields {
        .id = QString::fromLatin1(row.id),
        .title = LocKey(LearningCardsService::cardsPage, QString::fromLatin1(row.title)),
        .color = row.color,
        .image = imagePrefix + QString::fromLatin1(row.image),
        .steps = steps,
        .action = row.action,
        .nextCards = row.nextCards,
        .requiredCards = std::move(requiredCards),
        .needsReview = row.needsReview,
    });
}

QList<LearningCard> buildTable()
{
    using A = LearningActionEnum;
    QList<LearningCard> table {
        card({ "0.09", "0_09", 0xFFB76FF7, "getting_started_tips.svg",
            { "0_09_step_1|L", "0_09_step_2|L", "0_09_step_3|L", "0_09_step_4|L", "0_09_step_5" }, {}, {},
            false }),
        card({ "0.4", "0_4", 0xFF19B24A, "link_device.svg",
            { "install_on_kids_device|T", "0_4_step_1|L", "0_4_step_2|L", "0_4_step_3|L" }, A::DEVICE_LINKED,
            { "4.1" }, true }),
        card({ "0.1", "0_1", 0xFFE91C63, "screen_time_concepts.svg",
            { "0_1_step_1", "0_1_step_2", "0_1_step_3", "0_1_step_4" }, {}, {}, false }),
        card({ "0.2", "0_2", 0xFF008CEA, "what_is_free_token_time.svg", { "0_2_step_1", "0_2_step_2" }, {},
            { "2.1" }, false }),
        card({ "0.25", "0_25", 0xFFB76FF7, "goals.svg",
            { "0_25_step_1", "0_25_step_2", "0_25_step_3", "0_25_step_4" }, {}, {}, false }),
        card({ "0.3", "0_3", 0xFFE0B400, "modes_access_time.svg",
            { "0_3_step_1", "0_3_step_2", "0_3_step_3" }, {}, { "3.1", "3.2", "3.3" }, false }),
        card({ "2.1", "1_1", 0xFFF58F00, "kids_earn_token_time.svg",
            { "1_1_step_1", "1_1_step_2", "1_1_step_3" }, {}, { "2.1.1" }, false }),
        card({ "3.1", "1_4", 0xFF19B24A, "grant_access.svg", { "1_4_step_1", "1_4_step_2|L" },
            A::ALLOWANCE_MODE_RULE_CREATED, {}, true }),
        card({ "3.2", "1_5", 0xFFF8290D, "block_user.svg", { "1_5_step_1|L" },
            A::RESTRICTED_MODE_RULE_CREATED, {}, true }),
        card({ "3.3", "3_3", 0xFFF8290D, "app_blocking.svg", { "adv_mode_use|T" }, {}, {}, false }),
        card({ "3.4", "3_4", 0xFF19B24A, "always_allowed.svg", { "3_4_step_1", "3_4_step_2", "3_4_step_3" },
            {}, {}, false }),
        card({ "4.1", "2_0", 0xFF008CEA, "teach_your_kids.svg", { "2_0_step_1" }, {}, {}, false }),
        card({ "2.1.1", "1_2", 0xFFF58F00, "add_first_activity.svg", { "1_2_step_1|L" }, A::ACTIVITY_CREATED,
            { "2.1.1.1", "2.1.1.2", "2.1.1.3" }, true }),
        card({ "2.1.1.1", "2_1_1_1", 0xFF19B24A, "activity_templates.svg", { "activity_catalogue|T" }, {}, {},
            false }),
        card({ "2.1.1.2", "2_1_1_2", 0xFFE91C63, "extra_rewards_behaviour_change.svg",
            { "extra_time_rewards_behaviour_change|T" }, {}, { "2.1.1.2.1" }, false }),
        card({ "2.1.1.3", "2_1_1_3", 0xFF008CEA, "tips_behaviour_change.svg",
            { "bonuses_Are_key|T", "setting_right_rewards|T", "penalties_for_discipline|T",
                "pocket_money|T" },
            {}, {}, false }),
        card({ "2.1.1.2.1", "2_1_1_2_1", 0xFFF58F00, "activities_rewards_tips.svg",
            { "create_activities|T", "multi_child_support|T", "trusted_child|T" }, {}, {}, false }),
    };
    table.append(
        card({ "4.0", "4_0", 0xFFB76FF7, "more_learning_help.svg", { "4_0_step_1|L" }, {}, {}, false },
            QStringList { "0.09", "0.1", "0.2", "0.25", "0.3", "0.4", "2.1", "3.1", "3.2", "3.3", "3.4",
                "4.1", "2.1.1", "2.1.1.1", "2.1.1.2", "2.1.1.3", "2.1.1.2.1" }));
    return table;
}

// The list as an ordered set: first places kept, duplicates gone, an added id last.
QStringList orderedSet(const QStringList& list, const std::optional<QString>& added = std::nullopt)
{
    QStringList result;
    for (const QString& id : list) {
        if (!result.contains(id))
            result.append(id);
    }
    if (added && !result.contains(*added))
        result.append(*added);
    return result;
}

QStringList without(const QStringList& list, const QString& id)
{
    QStringList result = orderedSet(list);
    result.removeAll(id);
    return result;
}

QSet<QString> asSet(const QStringList& list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

QSet<QString> doneIds(const Account::Fields& fields)
{
    return asSet(fields.waitingReviewLearningCards) | asSet(fields.completedLearningCards);
}

DocumentValue listValue(const QStringList& ids)
{
    QList<DocumentValue> values;
    for (const QString& id : ids)
        values.append(id);
    return DocumentValue(values);
}

} // namespace

const QString LearningCardsService::cardsPage = QStringLiteral("parent_learning_cards");
const QString LearningCardsService::releaseNotesPage = QStringLiteral("parent_learning_cards_release_notes");

LearningCardsService::LearningCardsService(
    AccountService& accounts, AppSharedPreferences& preferences, DiskFileCache* fileCache)
    : accounts_(accounts)
    , preferences_(preferences)
    , fileCache_(fileCache)
{
}

const QList<LearningCard>& LearningCardsService::generalList()
{
    static const QList<LearningCard> table = buildTable();
    return table;
}

QString LearningCardsService::applicationVersion() const
{
    // appVersion() is "<version> + <build number>", each part "" when unknown.
    return preferences_.appVersion().section(QStringLiteral(" + "), 0, 0);
}

QList<LearningCard> LearningCardsService::whatsNewCard() const
{
    const QString version = applicationVersion();
    const LocKey notes(releaseNotesPage, version);
    if (notes.text() == notes.joinedKey())
        return {};
    return { LearningCard(LearningCard::Fields {
        .id = whatsNewPrefix + version,
        .title = LocKey(cardsPage, QStringLiteral("what_is_new_title")),
        .subtitle
        = StringExtensions::inject(LocKey(cardsPage, QStringLiteral("what_is_new_subtitle")).text(), version),
        .color = 0xFFFFFFFF,
        .gradient = LearningCard::Gradient { .topLeft = 0xFFB76FF7, .bottomRight = 0xFF008CEA },
        .image = imagePrefix + QStringLiteral("what_is_new.svg"),
        .steps
        = { LearningCard::Step(notes, LocKey(QStringLiteral("global"), QStringLiteral("btn_big_ok"))) },
        .mirrored = true,
    }) };
}

QList<LearningCardsService::AvailableCard> LearningCardsService::getAvailableCards(
    const Account& account) const
{
    const Account::Fields& fields = account.fields();
    const QSet<QString> done = doneIds(fields);
    QSet<QString> candidates { whatsNewPrefix + applicationVersion() };
    for (const LearningCard& card : generalList()) {
        if (card.id().startsWith(QStringLiteral("0.")))
            candidates.insert(card.id());
        if (card.requiredCards() && asSet(*card.requiredCards()) == done)
            candidates.insert(card.id());
        if (done.contains(card.id()))
            candidates.unite(asSet(card.nextCards()));
    }
    candidates.subtract(asSet(fields.completedLearningCards));

    QList<AvailableCard> available;
    const QList<LearningCard> offered = whatsNewCard() + generalList();
    for (const LearningCard& card : offered) {
        if (!candidates.contains(card.id()))
            continue;
        available.append(AvailableCard(card,
            fields.waitingReviewLearningCards.contains(card.id()) ? LearningCardStatus::WAITING_REVIEW
                                                                  : LearningCardStatus::ACTIVE));
    }
    return available;
}

QList<LearningCard> LearningCardsService::getCompletedLearningCards(const Account& account) const
{
    const QSet<QString> done = doneIds(account.fields());
    QList<LearningCard> completed;
    for (const LearningCard& card : generalList()) {
        if (done.contains(card.id()))
            completed.append(card);
    }
    return completed;
}

std::optional<LearningCard> LearningCardsService::getCardById(const QString& id)
{
    for (const LearningCard& card : generalList()) {
        if (card.id() == id)
            return card;
    }
    return std::nullopt;
}

QCoro::Task<Outcome<void>> LearningCardsService::started(const Account& account, const LearningCard& card)
{
    return accounts_.update(account.id(),
        DocumentMap {
            { startedKey, listValue(orderedSet(account.fields().startedLearningCards, card.id())) } });
}

QCoro::Task<Outcome<void>> LearningCardsService::readyForReview(
    const Account& account, const LearningCard& card)
{
    const Account::Fields& fields = account.fields();
    if (fields.waitingReviewLearningCards.contains(card.id()))
        return ServiceWrites::ready(Outcome<void>::success());
    if (!card.needsReview() || !fields.startedLearningCards.contains(card.id()))
        return markCompleted(account, card);
    return accounts_.update(account.id(),
        DocumentMap { { startedKey, listValue(without(fields.startedLearningCards, card.id())) },
            { waitingKey, listValue(orderedSet(fields.waitingReviewLearningCards, card.id())) } });
}

QCoro::Task<Outcome<void>> LearningCardsService::readyForReviewByAction(
    const Account& account, LearningActionEnum action)
{
    for (const LearningCard& card : generalList()) {
        if (card.action() == action)
            return readyForReview(account, card);
    }
    return ServiceWrites::ready(Outcome<void>::success());
}

QCoro::Task<Outcome<void>> LearningCardsService::markCompleted(
    const Account& account, const LearningCard& card)
{
    const Account::Fields& fields = account.fields();
    const QStringList waiting = without(fields.waitingReviewLearningCards, card.id());
    const QStringList completed = orderedSet(fields.completedLearningCards, card.id());
    if (asSet(waiting) == asSet(fields.waitingReviewLearningCards)
        && asSet(completed) == asSet(fields.completedLearningCards))
        return ServiceWrites::ready(Outcome<void>::success());
    return accounts_.update(account.id(),
        DocumentMap { { waitingKey, listValue(waiting) }, { completedKey, listValue(completed) } });
}

void LearningCardsService::preloadImages()
{
    if (imagesPreloaded_)
        return;
    imagesPreloaded_ = true;
    if (!fileCache_)
        return;
    static const QRegularExpression markdownImage(QStringLiteral("!\\[.*?\\]\\((https?://[^)]+)\\)"));
    QStringList addresses;
    for (const LearningCard& card : generalList()) {
        for (const LearningCard::Step& page : card.steps()) {
            QRegularExpressionMatchIterator matches = markdownImage.globalMatch(page.first().text());
            while (matches.hasNext()) {
                const QString address = matches.next().captured(1);
                if (!addresses.contains(address))
                    addresses.append(address);
            }
        }
    }
    // Failures are ignored: a picture not kept is fetched when its page shows it.
    for (const QString& address : std::as_const(addresses))
        (void)fileCache_->fetch(QUrl(address));
}

} // namespace zentavo

/*
 * Checks how money-like records of the model are read from documents, written back, compared and
 * turned into signed amounts. Most tests build a DocumentMap, pass it to a static reader such as
 * fromDocumentSnapshot or fromJson, and compare the resulting value, its copy or its written form.
 * Slots ending in _data fill the rows for the slot of the same name, which Qt Test runs once per
 * row and which fetches the columns by name. Ledger tests share one base document and override
 * single keys in it. Two kinds of equality are kept apart throughout: operator==, which may ignore
 * some fields, and streamEquals, which decides on finer differences.
 */
#include "foundation/exception.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/android_app_info.h"
#include "model/application.h"
#include "model/balance_action_table.h"
#include "model/bonus.h"
#include "model/desktop_application.h"
#include "model/goal.h"
#include "model/ledger_transaction.h"
#include "model/mobile_application.h"
#include "model/profile.h"
#include "model/reward.h"
#include "model/unlocked_goal.h"
#include "support/foundation/scoped_localisations.h"
#include "support/model/captured_log.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace zentavo;

namespace {
const Timestamp kCreated(1'700'000'000, 0);

// Builds a ledger entry that gives 30 tokens for tokens-to-gems. ActivityReward takes gems second,
// money third and tokens fourth, so the 30 sits in the last place.
DocumentMap ledgerDocument(DocumentMap extra = {})
{
    DocumentMap map { { "accountId", "acc" }, { "action", "tokens-to-gems" },
        { "avatarMap", DocumentMap { { "a1", "Ann" }, { "a2", "Bob" } } }, { "createdAt", kCreated },
        { "given", ActivityReward(0, 0, 0, 30).forRequest() } };
    // Extras go in last so that they replace base entries: passing an "action" key yields a
    // document with that action, not tokens-to-gems. Tests that override "given" or "avatarMap"
    // depend on this too.
    for (const auto& [key, value] : extra)
        map.insert(key, value);
    return map;
}

using Balance = BalanceActionTable::Balance;
using Rates = BalanceActionTable::Rates;
} // namespace

// Lets test rows hold the type in a data column. It has to stand at global scope and ahead of the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(ActivityReward)

class TestEconomyRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the balance expected after one action on 40 tokens, 10 gems and 2 money. Mind
    // the two orders: Balance lists tokens, gems, money, while ActivityReward puts gems second,
    // money third and tokens last.
    void balanceTable_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActivityReward>("given");
        QTest::addColumn<double>("tokensIntoOneGem");
        QTest::addColumn<double>("gemsIntoOneMoney");
        QTest::addColumn<Balance>("after");
        // One reward with every amount set, so a row also shows which amounts its action ignores.
        // For example "reward" adds 30 tokens and 5 gems but leaves money at 2 despite the 1.5
        // given.
        const ActivityReward g(100, 5, 1.5, 30);
        const Balance start { 40, 10, 2 };
        // Takes 30 tokens and adds 30 / 3 = 10 gems, giving 10 tokens and 20 gems. The 5 gems in
        // the reward play no part; at a rate of 10 the next row gains only 3 gems.
        QTest::newRow("tokens-to-gems at 3") << "tokens-to-gems" << g << 3.0 << 10.0 << Balance { 10, 20, 2 };
        QTest::newRow("tokens-to-gems at 10")
            << "tokens-to-gems" << g << 10.0 << 3.0 << Balance { 10, 13, 2 };
        // The opposite exchange multiplies: 5 gems at 3 tokens each add 15 tokens, so 40 becomes
        // 55 and 10 gems become 5.
        QTest::newRow("gems-to-tokens") << "gems-to-tokens" << g << 3.0 << 10.0 << Balance { 55, 5, 2 };
        // Uses the second rate: 5 gems at 10 a unit of money add 0.5, so money goes from 2 to 2.5.
        QTest::newRow("gems-to-money at 10") << "gems-to-money" << g << 3.0 << 10.0 << Balance { 40, 5, 2.5 };
        QTest::newRow("money-remove") << "money-remove" << g << 10.0 << 3.0 << Balance { 40, 10, 0.5 };
        QTest::newRow("money-add") << "money-add" << g << 10.0 << 3.0 << Balance { 40, 10, 3.5 };
        QTest::newRow("tokens-remove") << "tokens-remove" << g << 10.0 << 3.0 << Balance { 10, 10, 2 };
        QTest::newRow("tokens-add") << "tokens-add" << g << 10.0 << 3.0 << Balance { 70, 10, 2 };
        QTest::newRow("gems-remove") << "gems-remove" << g << 10.0 << 3.0 << Balance { 40, 5, 2 };
        QTest::newRow("gems-add") << "gems-add" << g << 10.0 << 3.0 << Balance { 40, 15, 2 };
        QTest::newRow("steps") << "steps" << g << 10.0 << 3.0 << start;
        QTest::newRow("reward") << "reward" << g << 10.0 << 3.0 << Balance { 70, 15, 2 };
        // The action name is matched without regard to letter case here, so this row must equal
        // the one above.
        QTest::newRow("reward in other case") << "Reward" << g << 10.0 << 3.0 << Balance { 70, 15, 2 };
        QTest::newRow("activity-reject") << "activity-reject" << g << 10.0 << 3.0 << Balance { 10, 5, 2 };
        QTest::newRow("session-for-tokens")
            << "session-for-tokens" << g << 10.0 << 3.0 << Balance { 10, 10, 2 };
        // The amounts carry their own signs and are simply added: 40 + (-5) = 35 tokens and 2 +
        // 1.5 = 3.5 money.
        QTest::newRow("change-balance negative")
            << "change-balance" << ActivityReward(0, 0, 1.5, -5) << 10.0 << 3.0 << Balance { 35, 10, 3.5 };
        // An action the table does not know leaves the balance as it was instead of failing.
        QTest::newRow("unknown action") << "coins-to-gold" << g << 10.0 << 3.0 << start;
    }

    void balanceTable()
    {
        QFETCH(QString, action);
        QFETCH(ActivityReward, given);
        QFETCH(double, tokensIntoOneGem);
        QFETCH(double, gemsIntoOneMoney);
        QFETCH(Balance, after);
        const Balance result = BalanceActionTable::apply(
            action, given, Rates { tokensIntoOneGem, gemsIntoOneMoney }, Balance { 40, 10, 2 });
        QCOMPARE(result.tokens, after.tokens);
        QCOMPARE(result.gems, after.gems);
        QCOMPARE(result.money, after.money);
    }

    // Without options the rates are 10 tokens a gem and 3 gems a unit of money. With options, each
    // rate is judged on its own, so one bad value does not discard the good one.
    void ratesFallBackBelowOne()
    {
        const Rates none = Rates::of(std::nullopt);
        QCOMPARE(none.tokensIntoOneGem, 10.0);
        QCOMPARE(none.gemsIntoOneMoney, 3.0);
        // The capture has to exist before the rates are read, or the warning counted below would
        // be missed.
        const testing::CapturedLog log;
        // RateOptions takes gems per money first and tokens per gem second. The 0 therefore falls
        // back to 3, while the valid 4 is kept.
        const Rates broken = Rates::of(RateOptions(0, 4));
        QCOMPARE(log.count("Exchange rates below 1"), 1);
        QCOMPARE(broken.tokensIntoOneGem, 4.0);
        QCOMPARE(broken.gemsIntoOneMoney, 3.0);
    }

    void ledgerReader()
    {
        // Of the four type names, lower-case "gems" and unknown "COINS" add nothing to the list
        // and raise no error, and the remaining order is kept.
        const LedgerTransaction entry = LedgerTransaction::fromDocumentSnapshot("t1",
            ledgerDocument({ { "concreteTypes", DocumentList { "GEMS", "gems", "COINS", "TOKENS" } } }));
        // The avatar is the first key of avatarMap, here a1 of a1 and a2. An empty map gives no
        // avatar, as checked further down.
        QCOMPARE(entry.avatarId(), std::optional<QString>("a1"));
        QCOMPARE(
            entry.fields().concreteTypes, QList<ConcreteType>({ ConcreteType::GEMS, ConcreteType::TOKENS }));
        QCOMPARE(entry.fields().resultPoints, ActivityReward());
        QCOMPARE(entry.fields().meta, TransactionMeta());
        const DocumentMap written = entry.forRequest();
        QCOMPARE(written.size(), 12);
        // These keys are left out of the written map altogether, even concreteTypes, which this
        // entry does hold. Adding a field to the written form changes the size checked above.
        for (const char* key : { "result", "resultPoints", "success", "concreteTypes" })
            QVERIFY(!written.contains(key));
        // A default meta is still written as a map with its three keys, not dropped.
        QCOMPARE(written.find("meta")->toMap().size(), 3);
        const LedgerTransaction nobody = LedgerTransaction::fromDocumentSnapshot(
            "t2", ledgerDocument({ { "avatarMap", DocumentMap {} } }));
        QCOMPARE(nobody.avatarId(), std::optional<QString>());
        DocumentMap broken = ledgerDocument();
        // createdAt has no fallback: an entry without it is refused.
        broken.remove("createdAt");
        QVERIFY_THROWS_EXCEPTION(std::exception, LedgerTransaction::fromDocumentSnapshot("t3", broken));
    }

    // recurentPoints derives both sides of an entry from its given amounts and the account's
    // rates, with what is taken shown as negative.
    void signedAmounts()
    {
        // The second option, 3, is the tokens-per-gem rate, so 30 tokens become 10 gems and 2 gems
        // become 6 tokens. Were the two options swapped, the first check would give 3 gems.
        const Account account("acc", Account::Fields { .rateOptions = RateOptions(10, 3) });
        const auto entry = [](QString action, ActivityReward given) {
            return LedgerTransaction::fromDocumentSnapshot(
                "t", ledgerDocument({ { "action", action }, { "given", given.forRequest() } }));
        };
        QCOMPARE(entry("tokens-to-gems", ActivityReward(0, 0, 0, 30)).recurentPoints(&account),
            ActivityReward(0, 10, 0, -30));
        QCOMPARE(entry("gems-remove", ActivityReward(0, 5, 0, 0)).recurentPoints(&account),
            ActivityReward(0, -5, 0, 0));
        QCOMPARE(
            entry("steps", ActivityReward(0, 5, 0, 0)).recurentPoints(&account), ActivityReward(0, 5, 0, 0));
        // Unlike the balance table, this exchange is recognised only in its exact letter case.
        // Otherwise the given 30 tokens come back unchanged and no gems are worked out.
        QCOMPARE(entry("Tokens-To-Gems", ActivityReward(0, 0, 0, 30)).recurentPoints(&account),
            ActivityReward(0, 0, 0, 30));
        // What the backend takes away reads negative, as the balance applies it.
        QCOMPARE(entry("activity-reject", ActivityReward(0, 1, 0, 5)).recurentPoints(&account),
            ActivityReward(0, -1, 0, -5));
        QCOMPARE(entry("session-for-tokens", ActivityReward(0, 0, 0, 2.5)).recurentPoints(&account),
            ActivityReward(0, 0, 0, -2.5));
        QCOMPARE(entry("gems-to-tokens", ActivityReward(0, 2, 0, 0)).recurentPoints(&account),
            ActivityReward(0, -2, 0, 6));
        const Account zero("acc", Account::Fields { .rateOptions = RateOptions(0, 0) });
        const testing::CapturedLog log;
        // A zero rate must not give infinite gems: the default 10 tokens a gem applies.
        QCOMPARE(entry("tokens-to-gems", ActivityReward(0, 0, 0, 30)).recurentPoints(&zero),
            ActivityReward(0, 3, 0, -30));
    }

    // The applied amounts with the sign of their effect, whether the writer signed them or not.
    void appliedAmounts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<ActivityReward>("stored");
        QTest::addColumn<ActivityReward>("applied");
        // Signs are set from the action, not flipped: 5 and -5 both become -5 for activity-reject.
        // A plain negation would turn the already signed row into a gain.
        QTest::newRow("taken-back reward, unsigned")
            << "activity-reject" << ActivityReward(0, 1, 0, 5) << ActivityReward(0, -1, 0, -5);
        QTest::newRow("taken-back reward, signed")
            << "activity-reject" << ActivityReward(0, -1, 0, -5) << ActivityReward(0, -1, 0, -5);
        QTest::newRow("session charge, other letter case")
            << "Session-For-Tokens" << ActivityReward(0, 0, 0, 2.5) << ActivityReward(0, 0, 0, -2.5);
        // Both sides come from the stored amounts, with no rate involved: 3 gems stay positive and
        // 30 tokens turn negative.
        QTest::newRow("exchange keeps what it gives")
            << "tokens-to-gems" << ActivityReward(0, 3, 0, 30) << ActivityReward(0, 3, 0, -30);
        // Here the writer's signs carry the meaning, so forcing one direction would spoil either
        // the 1.5 or the -5.
        QTest::newRow("a parent's withdrawal keeps its signs")
            << "change-balance" << ActivityReward(0, 0, 1.5, -5) << ActivityReward(0, 0, 1.5, -5);
        QTest::newRow("reward") << "reward" << ActivityReward(0, 1, 0, 5) << ActivityReward(0, 1, 0, 5);
        QTest::newRow("nothing applied stays zero")
            << "tokens-remove" << ActivityReward() << ActivityReward();
        QTest::newRow("unknown action as stored")
            << "coins" << ActivityReward(0, 0, 0, 5) << ActivityReward(0, 0, 0, 5);
    }
    void appliedAmounts()
    {
        QFETCH(QString, action);
        QFETCH(ActivityReward, stored);
        QFETCH(ActivityReward, applied);
        const LedgerTransaction entry = LedgerTransaction::fromDocumentSnapshot(
            "t", ledgerDocument({ { "action", action }, { "resultPoints", stored.forRequest() } }));
        QCOMPARE(entry.appliedPoints(), applied);
        // No zero is shown as "-0".
        const double tokens = entry.appliedPoints().tokens();
        QVERIFY(tokens != 0 || !std::signbit(tokens));
    }

    // Two entries differing only in recurringCalendars are equal, yet streamEquals must tell them
    // apart.
    void ledgerEqualityAndStreams()
    {
        const LedgerTransaction a = LedgerTransaction::fromDocumentSnapshot("t", ledgerDocument());
        const LedgerTransaction b
            = a.copyWith({ .recurringCalendars = QList<Calendar> { Calendar::instanceDaily(kCreated) } });
        QCOMPARE(a, b);
        QVERIFY(!streamEquals(a, b));
    }

    // An unusable cost reads as 0 and does not fail: -5 is not kept and 2.5 is not cut to 2.
    void goalReader_data()
    {
        QTest::addColumn<DocumentValue>("cost");
        QTest::addColumn<qint64>("read");
        QTest::newRow("negative") << DocumentValue(-5) << qint64(0);
        QTest::newRow("fraction") << DocumentValue(2.5) << qint64(0);
        QTest::newRow("whole") << DocumentValue(12) << qint64(12);
    }

    void goalReader()
    {
        QFETCH(DocumentValue, cost);
        QFETCH(qint64, read);
        const Goal goal = Goal::fromDocumentSnapshot("g1", DocumentMap { { "cost", cost } });
        QCOMPARE(goal.cost(), read);
        QCOMPARE(goal.fields().maxRedemptions, qint64(0));
    }

    // copyWith is stricter than the reader: a negative cost throws here, whereas reading one
    // yields 0.
    void goalCopies()
    {
        const testing::ScopedLocalisations texts({ { "goals", "bike", "Bike" } });
        const Goal goal("g1", Goal::Fields { .localizedName = "goals::bike" });
        // The name is trimmed and compared with the localised text. " Bike " matches "Bike", so no
        // own name is stored and displayName falls back to the translation; "Red bike" differs and
        // counts as an override.
        QCOMPARE(goal.copyWith({ .name = QString(" Bike ") }).fields().name, QString());
        QCOMPARE(goal.copyWith({ .name = QString(" Bike ") }).displayName(), QString("Bike"));
        QVERIFY(goal.copyWith({ .name = QString("Red bike") }).isNameOverridden());
        try {
            (void)goal.copyWith({ .cost = -1, .maxRedemptions = -1 });
            QFAIL("a negative cost was accepted");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QString("cost must be non-negative"));
        }
        try {
            (void)goal.copyWith({ .maxRedemptions = -1 });
            QFAIL("a negative count was accepted");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QString("maxRedemptions must be non-negative"));
        }
        // A name of blanks with no localised name to fall back on displays as empty.
        QCOMPARE(Goal("g2", { .name = "  " }).displayName(), QString());
    }

    void unlockedGoalStatus_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<UnlockedGoalStatus>("status");
        QTest::newRow("exact name") << "received" << UnlockedGoalStatus::received;
        // A stored status must match a state name exactly. Unknown text and other letter case both
        // end as waiting_approval, so neither can pass for received.
        QTest::newRow("no state") << "approved" << UnlockedGoalStatus::waiting_approval;
        QTest::newRow("capitals") << "RECEIVED" << UnlockedGoalStatus::waiting_approval;
    }

    void unlockedGoalStatus()
    {
        QFETCH(QString, stored);
        QFETCH(UnlockedGoalStatus, status);
        const Timestamp now(1'800'000'000, 0);
        const UnlockedGoal read
            = UnlockedGoal::fromDocumentSnapshot("u1", DocumentMap { { "status", stored } }, now);
        QCOMPARE(read.status(), status);
        // The document has no createdAt, so the time passed to the reader is used.
        QCOMPARE(read.fields().createdAt, now);
        // The second read gets a different fallback time, so it must find createdAt in the written
        // map to restore the same moment.
        QCOMPARE(UnlockedGoal::fromDocumentSnapshot("u1", read.forRequest(), Timestamp()), read);
    }

    // A missing automatic flag reads as true. Values of the wrong kind throw, so 2.5 is refused
    // here although a goal's cost of 2.5 reads as 0.
    void bonusReader()
    {
        const Bonus bonus = Bonus::fromDocumentSnapshot("b1", DocumentMap { { "multiplierTokens", 50 } });
        QVERIFY(bonus.fields().automatic);
        QCOMPARE(Bonus::fromDocumentSnapshot("b1", bonus.forRequest()), bonus);
        QVERIFY_THROWS_EXCEPTION(
            std::exception, Bonus::fromDocumentSnapshot("b1", DocumentMap { { "multiplierTokens", 2.5 } }));
        QVERIFY_THROWS_EXCEPTION(
            std::exception, Bonus::fromDocumentSnapshot("b1", DocumentMap { { "hidden", "no" } }));
    }

    void rewardsEqualByIdButStreamsSeeAmounts()
    {
        const Reward reward = Reward::fromDocumentSnapshot(
            "r1", DocumentMap { { "gems", 1 }, { "name", "Star" }, { "tokens", 5 } });
        QCOMPARE(reward.localizedName(), QString());
        const Reward more = reward.copyWith({ .tokens = 9 });
        // Equality holds although tokens went from 5 to 9. Code that must notice changed amounts
        // has to use streamEquals.
        QCOMPARE(more, reward);
        QVERIFY(!streamEquals(more, reward));
        // gems is required, while a missing localizedName above simply reads as empty.
        QVERIFY_THROWS_EXCEPTION(std::exception,
            Reward::fromDocumentSnapshot("r1", DocumentMap { { "name", "Star" }, { "tokens", 5 } }));
    }

    void streamsDeliverWhatEqualityIgnores()
    {
        ValueStreamController<Reward> rewards(Reward("r1", 1, "Star", 5));
        int deliveries = 0;
        rewards.listen([&](const std::optional<Reward>&) { ++deliveries; });
        // The count is taken after listen, so the checks hold whether or not listening itself
        // delivers the starting value.
        const int atStart = deliveries;
        rewards.add(Reward("r1", 1, "Star", 5));
        QCOMPARE(deliveries, atStart);
        // This reward equals the current one by operator==, yet its tokens differ, so it must be
        // delivered. Filtering with operator== would leave listeners showing 5 tokens.
        rewards.add(Reward("r1", 1, "Star", 9));
        QCOMPARE(deliveries, atStart + 1);

        ValueStreamController<Profile> modes(Profile("m1", {}));
        int modeDeliveries = 0;
        modes.listen([&](const std::optional<Profile>&) { ++modeDeliveries; });
        const int modesAtStart = modeDeliveries;
        // The two profiles differ only in id, and that alone has to trigger a delivery.
        modes.add(Profile("m2", {}));
        QCOMPARE(modeDeliveries, modesAtStart + 1);
    }

    void installedApplications()
    {
        const DesktopApplication windows(
            "chrome_exe", WindowsInstalledApp("Chrome", "chrome.exe"), std::nullopt);
        const DocumentMap map = windows.toMapNew();
        // The absent platform is written as an explicit null rather than left out, so the key can
        // be found.
        QVERIFY(map.find("macInstalled")->isNull());
        QCOMPARE(DesktopApplication::fromJson(map), windows);
        // The dot of the process name becomes an underscore, which gives the id used for the
        // application above.
        QCOMPARE(DesktopApplication::keyOfProcess("chrome.exe"), QString("chrome_exe"));
        const DesktopApplication empty = DesktopApplication::fromJson(
            DocumentMap { { "id", "x" }, { "windowsInstalled", DocumentMap {} } });
        // An empty map still yields an installed app with empty strings, not an absent one.
        // Application is stricter and throws on the same empty map below.
        QCOMPARE(*empty.windowsInstalled(), WindowsInstalledApp("", ""));

        const MacInstalledApp mac("/Applications/Notes.app", "Notes");
        // The keys are written capitalised and in this order, while the reader also accepts them
        // starting in lower case.
        QCOMPARE(mac.toMap().keys(), QStringList({ "Path", "DisplayName" }));
        QCOMPARE(MacInstalledApp::fromJson(mac.toMap()), mac);
        QCOMPARE(MacInstalledApp::fromJson(DocumentMap { { "path", "/p" }, { "displayName", "N" } }),
            MacInstalledApp("/p", "N"));
        for (const char* key : { "DisplayName", "displayName" }) {
            const Application read = Application::fromDocumentSnapshot("n",
                DocumentMap { { "macInstalled", DocumentMap { { QString::fromLatin1(key), "Notes" } } } },
                "d1");
            QCOMPARE(read.displayName(), QString("Notes"));
        }
        const Application noProcess = Application::fromDocumentSnapshot(
            "c", DocumentMap { { "windowsInstalled", DocumentMap { { "DisplayName", "Chrome" } } } }, "d1");
        // A display name alone is enough to read the application; the process name is then absent,
        // not an empty string.
        QCOMPARE(noProcess.processName(), std::optional<QString>());
        QVERIFY_THROWS_EXCEPTION(std::exception,
            Application::fromDocumentSnapshot(
                "c", DocumentMap { { "windowsInstalled", DocumentMap {} } }, "d1"));
        QVERIFY_THROWS_EXCEPTION(
            std::exception, Application::fromDocumentSnapshot("c", DocumentMap {}, "d1"));

        // Only the exact status "OK" counts; a missing status or lower-case "ok" does not.
        QVERIFY(!AndroidAppInfo::fromJson("p", DocumentMap {}).isOk());
        QVERIFY(!AndroidAppInfo::fromJson("p", DocumentMap { { "status", "ok" } }).isOk());
        QVERIFY(AndroidAppInfo::fromJson("p", DocumentMap { { "status", "OK" } }).isOk());
        QVERIFY_THROWS_EXCEPTION(
            std::exception, MobileApplication::fromJson(DocumentMap { { "id", "x" } }, "d1"));
        QCOMPARE(MobileApplication("x", "Maps", "d1").toString(),
            QString("MobileApplication{id: x, appName: Maps, deviceId: d1}"));
    }
};

// Supplies main with a core application only, so the tests need no display. The moc include below
// follows because a Q_OBJECT class defined in a source file needs its generated code in the same
// unit, after the class.
QTEST_GUILESS_MAIN(TestEconomyRecords)
#include "test_economy_records.moc"

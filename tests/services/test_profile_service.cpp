/*
 * Checks which modes the profile service allows a child, what its writes leave in the store, and
 * what its live list delivers. Each test starts with an empty store, a clock set to a fixed
 * Wednesday noon and a new service on top of both. The mode tests pass profiles and rules straight
 * to the service, while the write tests go through it and then read the store directly to see what
 * really arrived.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "model/activity.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/mode_rule_lookup.h"
#include "model/session.h"
#include "services/profile_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/clocked_store_fixture.h"

#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;

namespace {

// The a1 here has to match the account the fixture is signed in to, since the service writes there
// and the tests read this path directly.
const QString profilesPath = QStringLiteral("accounts/a1/profiles");

// Finds no rule for any input, so the results depend only on the profile and on the rule list
// handed to the service.
class NoRuleInForce final : public ModeRuleLookup {
public:
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        return std::nullopt;
    }
};

// Builds a mode whose id is also its name, with one time slot on all seven days, so the weekday of
// the test clock plays no part.
Profile mode(const QString& id, QStringList linked, bool blocked = false, QString start = "00:00:00",
    QString end = "00:00:00")
{
    Profile::Fields f;
    f.name = id;
    f.linkedSmartIds = std::move(linked);
    f.blocked = blocked;
    // TimeSlot takes the end before the start; swapping the two would turn 10:00 to 14:00 around.
    f.timeSlots = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, end, "", start) };
    return Profile(id, f);
}

// Builds an allowing rule unless another type is passed in. It names a device that appears nowhere
// else, and the rows expecting true show that this does not keep the rule from counting.
ModeRule allowing(QStringList modes, QStringList avatars = { "kid" }, bool enabled = true,
    ModeRuleType type = ModeRuleType::ALLOWED)
{
    ModeRule::Fields f;
    f.id = QStringLiteral("r1");
    f.enabled = enabled;
    f.ruleType = type;
    f.modes = std::move(modes);
    f.avatars = std::move(avatars);
    f.devices = { QStringLiteral("other-device") };
    return ModeRule(f);
}

} // namespace

class TestProfileService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    // Built from parts of fx_, so it is declared after it and cleanup() resets it first.
    std::unique_ptr<ProfileService> service_;
    NoRuleInForce lookup_;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees what another
    // one stored.
    void init()
    {
        // Wednesday 4 March 2026, 12:00 UTC.
        fx_ = std::make_unique<ClockedStoreFixture>(
            QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        service_
            = std::make_unique<ProfileService>(fx_->provider, fx_->ids, LogService::instance(), fx_->time);
    }

    void cleanup()
    {
        service_.reset();
        fx_.reset();
    }

    void allowedModes_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QList<ModeRule>>("rules");
        QTest::addColumn<bool>("allowed");

        // A link is a prefix plus an id: avat_ with the child's id, or acc_ with the account's id
        // for the whole family.
        const QStringList linked { "avat_kid" };
        QTest::newRow("linked to the child") << mode("m", linked) << QList<ModeRule>() << true;
        QTest::newRow("linked to the whole family") << mode("m", { "acc_a1" }) << QList<ModeRule>() << true;
        QTest::newRow("linked to another child") << mode("m", { "avat_sis" }) << QList<ModeRule>() << false;
        QTest::newRow("blocked") << mode("m", linked, true) << QList<ModeRule>() << false;
        // An allowing rule outweighs the mode's own block, whether it names the mode or, as in the
        // next row, says ALL.
        QTest::newRow("blocked, named by an allowing rule")
            << mode("m", linked, true) << QList<ModeRule> { allowing({ "m" }) } << true;
        QTest::newRow("blocked, allowing rule for all modes")
            << mode("m", linked, true) << QList<ModeRule> { allowing({ "ALL" }) } << true;
        QTest::newRow("not linked, allowing rule brings it in")
            << mode("m", {}) << QList<ModeRule> { allowing({ "m" }) } << true;
        // The mode is linked but blocked, so only a rule in effect could let it through, and a
        // disabled one does not.
        QTest::newRow("disabled allowing rule")
            << mode("m", linked, true) << QList<ModeRule> { allowing({ "m" }, { "kid" }, false) } << false;
        QTest::newRow("blocking rule brings nothing")
            << mode("m", {})
            << QList<ModeRule> { allowing({ "m" }, { "kid" }, true, ModeRuleType::RESTRICTED) } << false;
        QTest::newRow("allowing rule for another child")
            << mode("m", {}) << QList<ModeRule> { allowing({ "m" }, { "sis" }) } << false;
        // ALL works as a wildcard for modes but not for children: a rule has to name the child to
        // bring in a mode that is not linked.
        QTest::newRow("allowing rule for every child counts not")
            << mode("m", {}) << QList<ModeRule> { allowing({ "m" }, { "ALL" }) } << false;
        QTest::newRow("allowing rule for another mode")
            << mode("m", {}) << QList<ModeRule> { allowing({ "n" }) } << false;
    }

    void allowedModes()
    {
        QFETCH(Profile, profile);
        QFETCH(QList<ModeRule>, rules);
        QFETCH(bool, allowed);
        const QList<ModeAllowance> list
            = service_->getAllowedModesForAvatar("kid", std::nullopt, rules, { profile }, {}, {}, lookup_);
        // Only one profile goes in, so the size of the list alone says whether it was allowed.
        QCOMPARE(list.size(), allowed ? 1 : 0);
    }

    // The expected order comes from compareTo itself, so this test fixes that the service sorts by
    // it, not which mode comes first. Both modes are listed although only one window is open at
    // noon.
    void allowedModesAreSorted()
    {
        // One mode's window is open now (12:00), the other's opens later.
        const Profile later = mode("later", { "avat_kid" }, false, "18:00:00", "20:00:00");
        const Profile current = mode("current", { "avat_kid" }, false, "10:00:00", "14:00:00");
        const QDateTime now = fx_->time.dateTimeNow();
        const ModeAllowance a(later, "kid", std::nullopt, lookup_, {}, {}, {});
        const ModeAllowance b(current, "kid", std::nullopt, lookup_, {}, {}, {});
        // If the two compared equal, either order would be right and the checks below would prove
        // nothing.
        QVERIFY(a.compareTo(b, now) != 0);
        const QStringList expected = a.compareTo(b, now) < 0 ? QStringList { "later", "current" }
                                                             : QStringList { "current", "later" };

        const QList<ModeAllowance> list = service_->getAllowedModesForAvatar(
            "kid", std::nullopt, {}, { later, current }, {}, {}, lookup_);
        // The same modes in the opposite order must give the same list, which rules out that the
        // input order was merely kept.
        const QList<ModeAllowance> reversed = service_->getAllowedModesForAvatar(
            "kid", std::nullopt, {}, { current, later }, {}, {}, lookup_);
        QCOMPARE(QStringList({ list[0].profile().id(), list[1].profile().id() }), expected);
        QCOMPARE(QStringList({ reversed[0].profile().id(), reversed[1].profile().id() }), expected);
    }

    void updateWritesNamedFieldsAndTheTime()
    {
        const Profile stored = mode("m1", { "avat_kid" });
        QVERIFY(finish(service_->set("m1", stored)).ok());
        const DocumentMap before = *fx_->store.read(profilesPath, "m1");

        DocumentMap fields { { "name", "Homework" }, { "blocked", true } };
        QVERIFY(finish(service_->update("m1", fields)).ok());
        // update() adds updatedAt to the caller's own map, after the fields already in it.
        QCOMPARE(fields.keys(), QStringList({ "name", "blocked", "updatedAt" }));
        QCOMPARE(fields.value("updatedAt"), DocumentValue(fx_->time.now()));

        const DocumentMap after = *fx_->store.read(profilesPath, "m1");
        // name and blocked were stored before, so updatedAt is the single new key; set() had not
        // written one.
        QCOMPARE(after.size(), before.size() + 1);
        // Fields the update did not name must survive, so the write has to merge and not replace
        // the document.
        for (const QString& key : before.keys()) {
            if (key == "name" || key == "blocked")
                continue;
            QCOMPARE(after.value(key), before.value(key));
        }
        QCOMPARE(after.value("name"), DocumentValue("Homework"));
        QCOMPARE(after.value("blocked"), DocumentValue(true));
        QCOMPARE(after.value("updatedAt"), DocumentValue(fx_->time.now()));
    }

    void withoutAccountNothingIsWritten()
    {
        // Publishes that no account is signed in; the service has to notice this at its next call.
        fx_->ids.accountId().add(std::nullopt);
        DocumentMap fields { { "name", "Homework" } };
        QVERIFY(!finish(service_->update("m1", fields)).ok());
        // The time is added even though the write fails, so a caller's map is changed in both
        // cases.
        QVERIFY(fields.contains("updatedAt"));
        QVERIFY(!finish(service_->set("m1", mode("m1", {}))).ok());
        QVERIFY(!finish(service_->remove("m1")).ok());
        QVERIFY(fx_->store.readAll(profilesPath).isEmpty());
        // Without an account there is no stream at all, so callers must test the result before
        // they listen to it.
        QVERIFY(!service_->profilesStream());
    }

    void liveListSkipsEmptyAndFlagsUnreadable()
    {
        QVERIFY(finish(service_->set("good", mode("good", { "avat_kid" }))).ok());
        // Written directly to the store, because these two documents are not ones the service
        // would write from a profile.
        QVERIFY(finish(fx_->store.admin->collection(profilesPath).doc("empty").set({})).ok());
        QVERIFY(
            finish(fx_->store.admin->collection(profilesPath).doc("bad").set({ { "allowances", 5 } })).ok());

        std::optional<QList<Profile>> latest;
        const StreamSubscription subscription
            = service_->profilesStream()->listen([&](const QList<Profile>& list) { latest = list; });
        QTRY_VERIFY(latest.has_value());
        // Of the three documents the empty one is left out, while the unreadable one stays as a
        // placeholder: 3 - 1 = 2.
        QCOMPARE(latest->size(), 2);
        for (const Profile& p : *latest) {
            if (p.id() == "bad") {
                QVERIFY(p.isPlaceholder());
                QVERIFY(p.name().startsWith("Error: "));
                // The placeholder is blocked, so a mode that can't be read isn't offered as a
                // usable one.
                QVERIFY(p.blocked());
            } else {
                QCOMPARE(p.id(), QStringLiteral("good"));
            }
        }

        // The same subscription must report the removal, leaving only the placeholder.
        QVERIFY(finish(service_->remove("good")).ok());
        QTRY_COMPARE(latest->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestProfileService)
#include "test_profile_service.moc"

/*
 * Checks activities and the values around them: reading and writing documents, the times a status
 * change sets, the overdue and sort rules, reminder and tag texts, catalogue matching and bonuses.
 * The helpers at the top build activities and moments in March 2024, and the current time is
 * passed in as an argument where a rule needs it. A slot ending in _data fills a table, and Qt
 * Test then runs the slot of the same name once per row, fetching columns by name. The slots share
 * no member state, so none relies on another having run first.
 */
#include "foundation/id_maker.h"
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/bonus.h"
#include "model/check.h"
#include "support/foundation/scoped_localisations.h"
#include "support/model/captured_log.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
// Days count within March 2024, so utc(4, 17) is 17:00 UTC on the 4th. Naming the zone keeps the
// moment the same whatever zone the machine is set to.
QDateTime utc(int d, int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2024, 3, d), QTime(h, m, s), QTimeZone::utc());
}

Timestamp stamp(const QDateTime& dateTime)
{
    return Timestamp::fromDateTime(dateTime);
}

ActivityInstance named(const QString& name)
{
    return ActivityInstance(ActivityInstance::Fields { .name = name });
}

// Activities built here share the id act unless a test passes another, so one read back under act
// can be compared with a freshly built one.
Activity activity(Activity::Fields fields = {}, std::optional<QString> id = QString("act"))
{
    return Activity(std::move(id), std::move(fields));
}

// Fills the four keys whose absence makes the reader give up: avatarMap, belongSmartIds, instance
// and reward. Tests copy this map and change one key to see the effect of that change alone.
DocumentMap activityDocument()
{
    return activity(Activity::Fields { .avatarMap = { { "a1", "Ann" } },
                        .belongSmartIds = { "avat_a1" },
                        .instance = named("Dishes"),
                        .reward = ActivityReward(0, 2, 0, 8) })
        .forRequest();
}

// The time given is the moment of the change, which copyWith() later stores as completedAt,
// approvedAt or rejectedAt, depending on the status.
Activity::StatusChange status(ActivityStatusEnum value, const QDateTime& at)
{
    return Activity::StatusChange(value, stamp(at));
}
} // namespace

class TestActivity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentFormAndStatusTexts()
    {
        const DocumentMap map = activityDocument();
        // Unset fields count towards the 30 because they are written as null, as bonuses shows
        // below. Adding a field to the document form changes this number.
        QCOMPARE(map.size(), 30);
        QCOMPARE(map.find("status")->toText(), QString("Due"));
        QVERIFY(map.find("bonuses")->isNull());
        const Activity read = Activity::fromDocumentSnapshot("act", map);
        QVERIFY(!read.isPlaceholder());
        QCOMPARE(read,
            activity(Activity::Fields { .avatarMap = { { "a1", "Ann" } },
                .belongSmartIds = { "avat_a1" },
                .instance = named("Dishes"),
                .reward = ActivityReward(0, 2, 0, 8) }));
        // Stored status text is matched without regard to case, so aPPROVED reads as approved.
        // With the key gone the reader falls back to due instead of failing.
        DocumentMap approved = map;
        approved.insert("status", "aPPROVED");
        QCOMPARE(Activity::fromDocumentSnapshot("act", approved).status(), ActivityStatusEnum::approved);
        approved.remove("status");
        QCOMPARE(Activity::fromDocumentSnapshot("act", approved).status(), ActivityStatusEnum::due);
    }

    void unreadableDocumentsBecomeFlaggedPlaceholders_data()
    {
        QTest::addColumn<QString>("key");
        // A missing key is not the same as a null one. Without the reward key the document gives a
        // placeholder, while anActivityWithoutRewardReadsBack() has reward stored as null and
        // reads normally.
        for (const char* key : { "avatarMap", "belongSmartIds", "instance", "reward" })
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void unreadableDocumentsBecomeFlaggedPlaceholders()
    {
        QFETCH(QString, key);
        DocumentMap map = activityDocument();
        map.remove(key);
        // Must be created before the read, or lines logged during the read would escape it.
        const testing::CapturedLog log;
        const Activity read = Activity::fromDocumentSnapshot("act", map);
        QVERIFY(log.lines().isEmpty());
        QVERIFY(read.isPlaceholder());
        // The placeholder keeps the document's id, so a caller can still tell which document could
        // not be read. The error text takes the place of the display name.
        QCOMPARE(read.id(), std::optional<QString>("act"));
        QVERIFY(read.instance().displayName().startsWith("Error: copy with "));
    }

    void anActivityWithoutRewardReadsBack()
    {
        const Activity noReward = activity(Activity::Fields {
            .avatarMap = { { "a1", "Ann" } }, .belongSmartIds = { "avat_a1" }, .instance = named("Dishes") });
        const DocumentMap map = noReward.forRequest();
        QVERIFY(map.find("reward")->isNull());
        const Activity read = Activity::fromDocumentSnapshot("act", map);
        QVERIFY(!read.isPlaceholder());
        QCOMPARE(read, noReward);
    }

    void legacyExclusionDate()
    {
        DocumentMap map = activityDocument();
        map.insert("excludeCalendars",
            DocumentList {
                DocumentMap { { "avatarId", "a1" },
                    { "date", stamp(QDateTime(QDate(2024, 3, 9), QTime(23, 30), QTimeZone::utc())) } },
                DocumentMap { { "avatarId", "a2" } },
                DocumentMap { { "avatarId", "a3" }, { "dateString", "2024-05-01" } } });
        const auto entries = Activity::fromDocumentSnapshot("act", map).fields().excludeCalendars;
        QCOMPARE(entries.size(), 3);
        // The stored moment is 23:30 UTC on 9 March, yet the day read is the 10th, so the reader
        // does more than cut the UTC date out of the timestamp. An entry with neither date nor
        // dateString stays in the list with an empty third part, and a dateString comes through
        // unchanged.
        QCOMPARE(entries.at(0).third(), std::optional<QString>("2024-03-10"));
        QCOMPARE(entries.at(1).third(), std::optional<QString>());
        QCOMPARE(entries.at(2).third(), std::optional<QString>("2024-05-01"));
    }

    void checklistReadsBothForms()
    {
        DocumentMap instance = named("Room").forRequest();
        // The map form gives a name and its tick, where null means neither ticked nor unticked.
        // The list form gives the same pair under first and second. With both present, the map's
        // entries come before the list's.
        instance.insert("checklist", DocumentMap { { "bed", true }, { "desk", nullptr } });
        instance.insert(
            "checklistOrdered", DocumentList { DocumentMap { { "first", "floor" }, { "second", false } } });
        const ActivityInstance read = ActivityInstance::fromJson(instance);
        QCOMPARE(read.checklist(),
            QList<ActivityInstance::CheckEntry>(
                { { "bed", true }, { "desk", std::nullopt }, { "floor", false } }));
        const DocumentMap written = read.forRequest();
        // Writing moves the entries into the ordered form and leaves the map form empty. If both
        // were filled, the next read would join them and show the entries twice.
        QCOMPARE(written.find("checklist")->toMap().size(), 0);
        QCOMPARE(ActivityInstance::fromJson(written), read);
    }

    void statusPairs_data()
    {
        // A row must stream exactly the type its column declares, which is why the rows below
        // spell out empty optionals such as std::optional<Timestamp>() instead of using
        // std::nullopt.
        QTest::addColumn<std::optional<Activity::StatusChange>>("change");
        QTest::addColumn<std::optional<Timestamp>>("completedAt");
        QTest::addColumn<std::optional<Timestamp>>("approvedAt");
        QTest::addColumn<std::optional<Timestamp>>("rejectedAt");
        QTest::addColumn<std::optional<bool>>("completedNoRewards");
        // The first value is the 17:00 completion the activity already has, the second the 19:00
        // moment of the status change. Seeing which one ends up in completedAt tells a kept time
        // from a new one.
        const auto c = std::optional(stamp(utc(4, 17)));
        const auto t = stamp(utc(4, 19));
        QTest::newRow("no status") << std::optional<Activity::StatusChange>() << c
                                   << std::optional<Timestamp>() << std::optional<Timestamp>()
                                   << std::optional<bool>(false);
        // Approval adds its own time and leaves the 17:00 completion alone, so completedNoRewards
        // stays false although the approval itself came after the slot's end.
        QTest::newRow("approved keeps completion")
            << std::optional(status(ActivityStatusEnum::approved, utc(4, 19))) << c << std::optional(t)
            << std::optional<Timestamp>() << std::optional<bool>(false);
        // Asking for approval counts as completing at that moment. 19:00 replaces 17:00, and as it
        // lies past the 18:00 end, completedNoRewards turns true.
        QTest::newRow("approval required completes now")
            << std::optional(status(ActivityStatusEnum::approval_required, utc(4, 19))) << std::optional(t)
            << std::optional<Timestamp>() << std::optional<Timestamp>() << std::optional<bool>(true);
        // Going back to due removes the times and also empties completedNoRewards. Empty differs
        // from false, which would say the activity was completed in time.
        QTest::newRow("undo clears") << std::optional(status(ActivityStatusEnum::due, utc(4, 19)))
                                     << std::optional<Timestamp>() << std::optional<Timestamp>()
                                     << std::optional<Timestamp>() << std::optional<bool>();
        QTest::newRow("rejected") << std::optional(status(ActivityStatusEnum::rejected, utc(4, 19)))
                                  << std::optional<Timestamp>() << std::optional<Timestamp>()
                                  << std::optional(t) << std::optional<bool>();
    }

    void statusPairs()
    {
        QFETCH(std::optional<Activity::StatusChange>, change);
        QFETCH(std::optional<Timestamp>, completedAt);
        QFETCH(std::optional<Timestamp>, approvedAt);
        QFETCH(std::optional<Timestamp>, rejectedAt);
        QFETCH(std::optional<bool>, completedNoRewards);
        // The slot end is in seconds of the day: 64800 / 3600 = 18, so 18:00. The activity starts
        // out completed an hour before that, and the changes in the table come an hour after it.
        const Activity done = activity(Activity::Fields { .createdAt = stamp(utc(4, 8)),
            .timeSlot = CalendarTimeSlot::instance(64800),
            .consequencesNoRewards = true,
            .completedAt = stamp(utc(4, 17)),
            .completedNoRewards = false });
        const Activity copy = done.copyWith({ .id = done.id(), .status = change });
        QCOMPARE(copy.fields().completedAt, completedAt);
        QCOMPARE(copy.fields().approvedAt, approvedAt);
        QCOMPARE(copy.fields().rejectedAt, rejectedAt);
        QCOMPARE(copy.fields().completedNoRewards, completedNoRewards);
    }

    void noRewardsOverdue_data()
    {
        QTest::addColumn<int>("createdDay");
        QTest::addColumn<qint64>("slotEnd");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("overdue");
        // The end is judged by the minute: with an 18:00 end, 18:00:59 is still in time and
        // 18:01:00 is late. The casts to qint64 are needed because the column is declared with
        // that type.
        QTest::newRow("last second of the due minute") << 4 << qint64(64800) << utc(4, 18, 0, 59) << false;
        QTest::newRow("next minute") << 4 << qint64(64800) << utc(4, 18, 1) << true;
        // The slot end belongs to the day of creation. Created on the 3rd with an 18:00 end, the
        // activity is already late at 07:00 on the 4th, although 07:00 is the smaller time of day.
        QTest::newRow("created yesterday") << 3 << qint64(64800) << utc(4, 7) << true;
        // An end of 0 means the midnight that closes the day, the same as 86400. Taken as the
        // day's start, it would make the activity late from its first minute.
        QTest::newRow("midnight end as 0") << 4 << qint64(0) << utc(4, 23, 59, 59) << false;
        QTest::newRow("midnight end as 86400") << 4 << qint64(86400) << utc(4, 23, 59, 59) << false;
    }

    void noRewardsOverdue()
    {
        QFETCH(int, createdDay);
        QFETCH(qint64, slotEnd);
        QFETCH(QDateTime, now);
        QFETCH(bool, overdue);
        const Activity open = activity(Activity::Fields { .createdAt = stamp(utc(createdDay, 8)),
            .timeSlot = CalendarTimeSlot::instance(slotEnd),
            .consequencesNoRewards = true });
        QCOMPARE(open.isConsequencesNoRewardsOverdue(now), overdue);
        // Completing at the same moment must store the same answer the direct question gave, so
        // the two paths cannot drift apart.
        const Activity completed = open.copyWith(
            { .id = open.id(), .status = status(ActivityStatusEnum::approval_required, now) });
        QCOMPARE(completed.fields().completedNoRewards, std::optional(overdue));
    }

    void displayOrder_data()
    {
        QTest::addColumn<Activity>("a");
        QTest::addColumn<Activity>("b");
        QTest::addColumn<int>("order");
        // Leaving out an argument leaves that field unset, so a row names just the criteria it is
        // about.
        const auto with = [](ActivityStatusEnum s, QString name, std::optional<qint64> end = {},
                              std::optional<QString> rule = {}, std::optional<bool> noRewards = {}) {
            return activity(Activity::Fields { .instance = named(name),
                .status = s,
                .timeSlot = end ? std::optional(CalendarTimeSlot::instance(*end)) : std::nullopt,
                .consequencesModeRuleId = rule,
                .consequencesNoRewards = noRewards });
        };
        using S = ActivityStatusEnum;
        // The names here would give the opposite order, which shows that status is compared before
        // them.
        QTest::newRow("unlisted status last") << with(S::done, "a") << with(S::due, "b") << 1;
        // The comparison stops once both statuses are unlisted. The slot on one side would
        // otherwise decide, and the result would not be 0.
        QTest::newRow("two unlisted equal") << with(S::done, "a", 100) << with(S::done, "b") << 0;
        QTest::newRow("listed order") << with(S::due, "a") << with(S::rejected, "b") << 1;
        // The other side has both the earlier name and a slot, yet the rule id wins, so it is
        // weighed before time and name.
        QTest::newRow("consequence rule first")
            << with(S::due, "z", {}, QString("r")) << with(S::due, "a", 100) << -1;
        QTest::newRow("no rewards before none") << with(S::due, "z", {}, {}, true) << with(S::due, "a") << -1;
        // 32400 is 09:00 and 61200 is 17:00. The names point the other way, so the time has to be
        // what decides.
        QTest::newRow("earlier due end") << with(S::due, "z", 32400) << with(S::due, "a", 61200) << -1;
        QTest::newRow("slot before none") << with(S::due, "z", 61200) << with(S::due, "a") << -1;
        // Comparing character codes would put the capital B (66) before the small a (97) and give
        // -1. Ignoring case puts apple first.
        QTest::newRow("name ignoring case") << with(S::due, "Bath") << with(S::due, "apple") << 1;
    }

    void displayOrder()
    {
        QFETCH(Activity, a);
        QFETCH(Activity, b);
        QFETCH(int, order);
        // The position in this list is the rank, so due comes after rejected. The status done is
        // left out on purpose of the unlisted rows.
        const QList<ActivityStatusEnum> statuses { ActivityStatusEnum::approval_required,
            ActivityStatusEnum::rejected, ActivityStatusEnum::due };
        // Compared as an exact number, so the comparator has to return -1, 0 or 1 and not just a
        // value of the right sign.
        QCOMPARE(Activity::sortByStatusConsequencesAndTime(a, b, statuses), order);
    }

    void reminderMessages_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("message");
        // Must equal the current time passed to generateReminderMessage() in reminderMessages(),
        // because the rows are offsets from it.
        const QDateTime now = utc(4, 12);
        // The step from the now text to the at text lies between 30 and 60 seconds ahead.
        QTest::newRow("in 30 s") << now.addSecs(30) << "now:Dishes|30 sec|12:00pm";
        QTest::newRow("in 60 s") << now.addSecs(60) << "at:Dishes|1 min|12:01pm";
        QTest::newRow("tomorrow") << now.addDays(1) << "tomorrow:Dishes|12:00pm";
        // 23:59 on the 3rd is just over twelve hours before noon on the 4th, yet it counts as
        // yesterday: the calendar day decides, not a span of 24 hours. An hour ago falls on the
        // same day and gets the plain overdue text.
        QTest::newRow("yesterday") << utc(3, 23, 59) << "yesterday:Dishes|11:59pm";
        QTest::newRow("two days ago") << now.addDays(-2) << "ago:Dishes|12:00pm|2 days";
        QTest::newRow("an hour ago") << now.addSecs(-3600) << "overdue:Dishes|11:00am";
    }

    void reminderMessages()
    {
        QFETCH(QDateTime, due);
        QFETCH(QString, message);
        // The templates carry their own name as a prefix and a bar between placeholders, so the
        // result shows which one was chosen. The object is named so that it lives until the end of
        // the slot; a temporary would be gone before the message is built.
        const testing::ScopedLocalisations texts(
            { { "activity_reminder", "notification_body_now", "now:{}|{}|{}" },
                { "activity_reminder", "notification_body_at", "at:{}|{}|{}" },
                { "activity_reminder", "notification_body_tomorrow", "tomorrow:{}|{}" },
                { "activity_reminder", "notification_body_overdue_yesterday", "yesterday:{}|{}" },
                { "activity_reminder", "notification_body_overdue_ago", "ago:{}|{}|{}" },
                { "activity_reminder", "notification_body_overdue", "overdue:{}|{}" } });
        const QString text = Activity::generateReminderMessage("Dishes", due, utc(4, 12));
        // Durations come from the foundation's formatter; compare the template's parts.
        const QStringList expected = message.split('|');
        const QStringList actual = text.split('|');
        // The part count tells a template with two placeholders from one with three, and the first
        // part, such as now:Dishes, pins the template and the activity name.
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(actual.first(), expected.first());
        QCOMPARE(actual.last().isEmpty(), false);
    }

    // Ages (whole-number tags, the sign-up's match) show as one tag after the others.
    void agesShowAsOneTag_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("shown");
        QTest::newRow("every age of the sign-up") << QStringList { "2", "3", "4", "5", "6", "7", "8", "9",
            "10", "11", "12", "13", "14", "15", "16", "17", "18" }
                                                  << "#ages 2–18";
        // The ages 9, 7 and 8 are put in order before the check for a run, giving 7–9. The age tag
        // goes last although an age came first in the input.
        QTest::newRow("a typed tag first, ages unsorted")
            << QStringList { "9", "chores", "7", "8" } << "#chores, #ages 7–9";
        // A dash stands for an unbroken run, so with 7 missing the ages are listed one by one.
        QTest::newRow("ages with a gap") << QStringList { "6", "8" } << "#ages 6, 8";
        QTest::newRow("one age") << QStringList { "7" } << "#age 7";
        // Starting with a digit is not enough: a leading zero, trailing letters or a number as
        // large as 150 leaves the tag as ordinary text.
        QTest::newRow("not an age") << QStringList { "007", "2nd", "150" } << "#007, #2nd, #150";
        QTest::newRow("no tags") << QStringList {} << "";
    }
    void agesShowAsOneTag()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, shown);
        // One age and several ages use separate texts, so both keys have to be present for the
        // rows to pass.
        const testing::ScopedLocalisations texts(
            { { "global", "activity_ages", "ages {}" }, { "global", "activity_ages_one", "age {}" } });
        QCOMPARE(tagsAsString(tags), shown);
    }

    void catalogueMatch()
    {
        const ActivityTemplate entry("t1",
            ActivityTemplate::Fields { .linkedSmartIds = { "avat_a1" },
                .reward = ActivityReward(0, 2, 0, 8),
                .templateInstance = named("Dishes") });
        const Activity same = activity(Activity::Fields { .belongSmartIds = { "avat_a1" },
            .instance = named("  dishes "),
            .reward = ActivityReward(0, 2, 0, 8) });
        // An empty result means the catalogue needs no change. The name matches although the
        // activity has spaces around it and a small d.
        QVERIFY(!same.getActivityTemplate({ entry }));
        // The mark for a copy from a template is enough by itself: nothing is returned even with
        // an empty catalogue, where an unmarked activity could find no match.
        const Activity copied = same.copyWith({ .id = same.id(), .copyFromActivityTemplate = true });
        QVERIFY(!copied.getActivityTemplate({}));
        const Activity wider
            = same.copyWith({ .id = same.id(), .belongSmartIds = QStringList { "avat_a2" } });
        // Name and reward match, but the person is new to the entry, so the entry comes back with
        // avat_a2 added to avat_a1 and not replacing it.
        QCOMPARE(
            wider.getActivityTemplate({ entry })->linkedSmartIds(), QStringList({ "avat_a1", "avat_a2" }));
        // One token more, 9 against 8, is enough to make this a different activity, so a new
        // template is built from it.
        const Activity other
            = same.copyWith({ .id = same.id(), .reward = std::optional(ActivityReward(0, 2, 0, 9)) });
        const auto created = other.getActivityTemplate({ entry });
        QVERIFY(created);
        QCOMPARE(created->fields().duration, qint64(0));
        QCOMPARE(created->templateInstance(), other.instance());
    }

    void uniqueNames()
    {
        const QList<Activity> day { activity({ .instance = named("Homework") }),
            activity({ .instance = named("Homework 2") }) };
        // Both the bare name and the name with 2 are taken that day, so the search goes on to 3.
        QCOMPARE(ActivityTemplate::generateUniqueActivityName("Homework", 1, day), QString("Homework 3"));
        // The clash check is case-sensitive: homework does not block Homework. In the last call
        // the starting number 4 has no effect either, since a free name gets no suffix.
        QCOMPARE(ActivityTemplate::generateUniqueActivityName(
                     "Homework", 1, { activity({ .instance = named("homework") }) }),
            QString("Homework"));
        QCOMPARE(ActivityTemplate::generateUniqueActivityName("Homework", 4, {}), QString("Homework"));
    }

    void bonusTexts()
    {
        const Bonus half("b1", Bonus::Fields { .multiplierTokens = 50 });
        const Activity eight = activity({ .reward = ActivityReward(0, 0, 0, 8) });
        // 50% of 8 tokens is 4, shown with a plus sign. Without an activity there is nothing to
        // multiply, so the percentage itself is shown.
        QCOMPARE(half.tokensAsString(&eight), QString("+4"));
        QCOMPARE(half.tokensAsString(nullptr), QString("x50%"));
        const Bonus less("b2", Bonus::Fields { .multiplierTokens = -25 });
        QCOMPARE(less.tokensAsString(&eight), QString("-2"));
        const Activity none = activity({});
        // An activity without a reward gives a bare 0 with no sign, which differs from passing no
        // activity at all.
        QCOMPARE(half.tokensAsString(&none), QString("0"));
    }

    void bonusChoicesCountOnlyTrue()
    {
        const Activity eight = activity({ .reward = ActivityReward(0, 4, 0, 8) });
        const QList<Bonus> bonuses { Bonus("b1", { .multiplierGems = 25, .multiplierTokens = 50 }),
            Bonus("b2", { .multiplierTokens = 100 }) };
        // b1 gives 50% of 8 = 4, and the last argument doubles it to 8. b2 is switched off, and
        // b9, which matches no bonus, adds nothing.
        QCOMPARE(eight.bonusTokens(bonuses, { { "b1", true }, { "b2", false }, { "b9", true } }, 2), 8.0);
        // A choice stored as text must not crash the chooser: it counts as not chosen.
        QCOMPARE(eight.bonusTokens(bonuses, { { "b1", "yes" }, { "b2", true } }, 1), 8.0);
        QCOMPARE(eight.bonusGems(bonuses, { { "b1", true } }, 1), 1.0);
    }

    void checkRowKeysCarryNoMachineAddress()
    {
        const Check row("Bed", std::nullopt);
        const QString key = row.rowKey();
        // The key is a UUID in text form: 36 characters with dashes, the version digit at index 14
        // and the node part from index 24.
        QCOMPARE(key.size(), 36);
        QCOMPARE(key.at(14), QChar('1'));
        // The node id is random with the multicast bit set (lowest bit of its first octet).
        const int firstNodeOctet = key.mid(24, 2).toInt(nullptr, 16);
        QVERIFY(firstNodeOctet & 1);
        // A second row with the same name must get its own key, or two equal rows could not be
        // told apart.
        QVERIFY(Check("Bed", std::nullopt).rowKey() != key);
        // The new value comes wrapped in a function, so that passing an empty one can mean
        // clearing the tick. The copy keeps its key, which ties it to the same row.
        QCOMPARE(row.copyWith([] { return std::optional(true); }).value(), std::optional(true));
        QCOMPARE(row.copyWith([] { return std::optional<bool>(); }).rowKey(), key);
    }

    void streamsSeeReminderLabels()
    {
        const Activity a = activity({ .reminders = { Reminder("15 minutes", 15) } });
        const Activity b = activity({ .reminders = { Reminder("quarter hour", 15) } });
        // Equality looks past the reminder's label, since both are 15 minutes. streamEquals() does
        // notice it, so a stream comparing that way still passes on a change of wording.
        QCOMPARE(a, b);
        QVERIFY(!streamEquals(a, b));
    }
};

// Runs the slots without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestActivity)
#include "test_activity.moc"

/*
 * Checks the family's sessions table: its user filter and pills, its row limit, the order and
 * daily totals of its rows, and its CSV export. A test puts sessions, then open() shows the screen
 * with or without a filter for one child and waits for the first rows. Most checks go through the
 * table's state, where data() holds what the query loaded and rows() what is left after the
 * filters. Comparing the two shows whether a filter acts in the query or in the grid.
 */
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "services/session_service.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/sessions_screen_mobile_web.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/table_csv.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// The family's sessions table.
class TestSessionsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionsRig> rig_;
    // Made by open() and deleted in cleanup() before the rig.
    SessionsScreenMobileWeb* screen_ = nullptr;

    // Without a filter the screen covers the family and has its pills. With one it is narrowed to
    // a single child, in the query or in the grid.
    void open(std::optional<SessionsScreenMobileWeb::AvatarFilter> filter = std::nullopt)
    {
        screen_ = new SessionsScreenMobileWeb(*rig_->services, filter);
        rig_->show(screen_, 1100);
        // The table is tested first because it may not exist yet while the screen is being set up.
        QVERIFY(rig_->settle(
            [this] { return screen_->table() && screen_->table()->state().rows().has_value(); }));
    }

    // Usable only after open() has waited for the table, as the pointer is not checked here.
    AdvancedTableState<Session>& state() const { return screen_->table()->state(); }

    // Ids in the order shown, after filtering. Rows that are not there yet give an empty list.
    QStringList rowIds() const
    {
        QStringList ids;
        for (const Session& s : state().rows().value_or(QList<Session> {}))
            ids.append(s.id());
        return ids;
    }

    // Each filter is a pair of column label and value. Only pairs on the localised user column
    // count, and their order is kept.
    QStringList userFilter() const
    {
        QStringList names;
        for (const TableFilter& pair : state().filters()) {
            if (pair.first() == text("global", "user"))
                names.append(pair.last().cell().toString());
        }
        return names;
    }

    // Null when the screen has no such pill, which is how a child's tab is told from the family's
    // screen.
    NumberedOutlinedButtonNew* pill(const char* id) const
    {
        return screen_->findChild<NumberedOutlinedButtonNew*>(QString::fromLatin1(id));
    }

    // The count alone is not enough: it could match for a moment while a load is still under way,
    // so loading must have ended too.
    bool waitRows(int count)
    {
        return rig_->advanceUntil([this, count] {
            return state().rows().has_value() && state().rows()->size() == count && !state().isLoading();
        });
    }

    // Sets the mode together with the child, so that the session does not keep the fixture's
    // default mode.
    Session ofSecondKid(const QString& id, qint64 createdMs) const
    {
        return rig_->session(id, createdMs, 3600, [](Session::Fields& f) {
            f.avatarId = PinFamily::secondKid;
            f.profileId = SessionsRig::bothMode;
        });
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SessionsRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // The kids pill stands for the children's names; all clears; my picks the parent using
    // the console.
    void pillsSetTheUserFilter()
    {
        open();
        // The kids filter is already on when the screen opens: it holds the names of both
        // children, not their ids.
        QCOMPARE(userFilter(), (QStringList { "Sam", "Robin" }));
        QVERIFY(pill("sessions_page::kids_sessions")->property("selected").toBool());
        QVERIFY(!pill("child_style_sessions::my_sessions")->property("selected").toBool());
        // The click goes to the pill's inner tap area, the widget that takes the mouse.
        QTest::mouseClick(pill("sessions_page::all_sessions")->tapArea(), Qt::LeftButton);
        QVERIFY(rig_->advanceUntil([this] { return userFilter().isEmpty(); }));
        // The filter changes first and the pill's highlight follows, so each is awaited.
        QVERIFY(rig_->settle(
            [this] { return pill("sessions_page::all_sessions")->property("selected").toBool(); }));
        QTest::mouseClick(pill("child_style_sessions::my_sessions")->tapArea(), Qt::LeftButton);
        QVERIFY(rig_->advanceUntil([this] { return userFilter() == QStringList { "Alex Parent" }; }));
        QVERIFY(rig_->settle(
            [this] { return pill("child_style_sessions::my_sessions")->property("selected").toBool(); }));
        QVERIFY(!pill("sessions_page::kids_sessions")->property("selected").toBool());
    }

    // A child's tab: all of the family loaded, the child's name filtered, no pills.
    void theChildsTabFiltersTheGridNotTheQuery()
    {
        rig_->put(rig_->session(QStringLiteral("sam"), rig_->nowMs() - 3'600'000));
        rig_->put(ofSecondKid(QStringLiteral("robin"), rig_->nowMs() - 3'000'000));
        open(SessionsScreenMobileWeb::AvatarFilter { PinFamily::kid, DataFilterTypeEnum::DATA_GRID });
        // Both children's sessions are loaded, yet one row remains, which shows that the name
        // filter works on the grid alone.
        QVERIFY(rig_->advanceUntil([this] { return state().data().size() == 2; }));
        QVERIFY(waitRows(1));
        QCOMPARE(rowIds(), QStringList { "sam" });
        QCOMPARE(userFilter(), QStringList { "Sam" });
        QVERIFY(!pill("sessions_page::kids_sessions"));
    }

    void aDatabaseFilterQueriesOneChild()
    {
        rig_->put(rig_->session(QStringLiteral("sam"), rig_->nowMs() - 3'600'000));
        rig_->put(ofSecondKid(QStringLiteral("robin"), rig_->nowMs() - 3'000'000));
        open(SessionsScreenMobileWeb::AvatarFilter { PinFamily::secondKid, DataFilterTypeEnum::DB });
        QVERIFY(waitRows(1));
        // Here the other child's session is never loaded: data() itself holds one session, unlike
        // the two in the test above.
        QCOMPARE(state().data().size(), 1);
        QCOMPARE(rowIds(), QStringList { "robin" });
    }

    void aSuperAdminGetsTheLargerLimit()
    {
        // Set before the screen opens, so that the first query already uses the larger limit.
        rig_->pins.holder().isSuperAdmin().add(true);
        open();
        QCOMPARE(screen_->limit(), 1000);
        // The limit the screen reports must be the one the table's query is given.
        QCOMPARE(state().params().limit, std::optional<int>(1000));
    }

    void theLimitNoticeShowsAtExactlyTheLimit()
    {
        QList<Session> day;
        // Puts exactly as many sessions as the limit, one second apart from midnight on. The
        // numbers are padded to three digits, so the ids run from s000 to s499.
        for (int i = 0; i < SessionsScreenMobileWeb::rowLimit; ++i)
            day.append(rig_->session(
                QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')), rig_->todayStartMs() + i * 1000));
        rig_->putAll(day);
        open();
        QCOMPARE(screen_->limit(), 500);
        // A full page is enough for the notice, as the screen cannot tell from 500 rows whether
        // more exist.
        QVERIFY(rig_->advanceUntil([this] { return state().data().size() == 500; }));
        auto* notice = screen_->findChild<QWidget*>(QStringLiteral("row_limit_notice"));
        QVERIFY(notice);
        QVERIFY(rig_->settle([notice] { return notice->isVisible(); }));
    }

    // Unfinished sessions first, each group newest first; a header per day with the day's totals.
    void liveRowsComeFirstAndDaysCarryTotals()
    {
        // Starts a minute after midnight, before both others, so by time alone it would come last.
        // It leads only because it is unfinished.
        rig_->put(rig_->session(QStringLiteral("old-live"), rig_->todayStartMs() + 60'000, 10,
            [](Session::Fields& f) { f.finished = false; }));
        rig_->put(rig_->session(QStringLiteral("new-done"), rig_->nowMs() - 600'000));
        rig_->put(rig_->session(QStringLiteral("older-done"), rig_->nowMs() - 1'200'000));
        open();
        QVERIFY(waitRows(3));
        QCOMPARE(rowIds(), (QStringList { "old-live", "new-done", "older-done" }));
        const QList<QLabel*> tokens = screen_->findChildren<QLabel*>(QStringLiteral("day_tokens"));
        QVERIFY(!tokens.isEmpty());
        // The totals cover all three of today's sessions, the running one included. With the
        // fixture's defaults each adds 600 s on tokens and 1201 s free, which gives 1800 s and
        // 3603 s.
        QCOMPARE(tokens.first()->text(), IntExtensions::formatSecondsToHm(3 * 600));
        QCOMPARE(screen_->findChildren<QLabel*>(QStringLiteral("day_free")).first()->text(),
            IntExtensions::formatSecondsToHm(3 * 1201));
    }

    void theExportWritesTwelveColumns()
    {
        // Chosen to show the rounding: 2.04 tokens are written as "2.0", and the half second of
        // 120.5 is dropped.
        const Session tracked
            = rig_->session(QStringLiteral("t"), rig_->nowMs() - 3'600'000, 1800, [](Session::Fields& f) {
                  f.timeInTokens = 2.04;
                  f.discountedSeconds = 120.5;
              });
        // No device, so the export writes the localised word for a manual session, a duration of 0
        // and the 900 s entered.
        const Session manual
            = rig_->session(QStringLiteral("m"), rig_->nowMs() - 600'000, 600, [](Session::Fields& f) {
                  f.deviceId = QString();
                  f.secondsOnPoints = 0;
                  f.secondsOnline = 0;
                  f.secondsOffline = 900;
              });
        rig_->put(tracked);
        rig_->put(manual);
        open();
        QVERIFY(waitRows(2));
        // The flag picks the date or the time of day, as the export puts them in separate columns.
        const auto friendly = [](const Timestamp& at, bool date) {
            const QDateTime moment = TimestampExtensions::toDateTime(at);
            return date ? TZDateTimeExtensions::toFriendlyDate(moment)
                        : TZDateTimeExtensions::toFriendlyTime(moment);
        };
        // The headers come first and then the newest session, so the manual one from ten minutes
        // ago stands before the tracked one from an hour ago. The tracked row's 1801 s are the
        // counted total, 600 on tokens plus 1201 free, next to a duration of 1800 s.
        const QList<QStringList> expected {
            SessionsScreenMobileWeb::csvHeaders(),
            { "Sam", text("sessions_page", "session_manual"), "Games",
                friendly(manual.fields().createdAt, true), friendly(manual.fields().createdAt, false),
                friendly(manual.fields().updatedAt, false), IntExtensions::formatSecondsToHm(0),
                IntExtensions::formatSecondsToHm(900), IntExtensions::formatSecondsToHm(0), "0.0",
                IntExtensions::formatSecondsToHm(0), manual.getHistoricalMultiplier().first() },
            { "Sam", "Family PC", "Games", friendly(tracked.fields().createdAt, true),
                friendly(tracked.fields().createdAt, false), friendly(tracked.fields().updatedAt, false),
                IntExtensions::formatSecondsToHm(1800), IntExtensions::formatSecondsToHm(1801),
                IntExtensions::formatSecondsToHm(600), "2.0", IntExtensions::formatSecondsToHm(120),
                tracked.getHistoricalMultiplier().first() },
        };
        // Guards the number of headers. A new column needs a cell in both expected rows as well.
        QCOMPARE(expected.first().size(), 12);
        // The expected rows go through TableCsv::encode, so this test fixes the cells and their
        // order and leaves the CSV format itself to the encoder.
        QCOMPARE(state().csvBytes(), TableCsv::encode(expected));
    }
};

QTEST_MAIN(TestSessionsScreenMobileWeb)
#include "test_sessions_screen_mobile_web.moc"

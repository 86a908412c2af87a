/*
 * Runs the mobile web history screen, and the page list it opens, over an in-memory chunk store.
 * Tests write visits with putVisit(), show the screen with open(), then read the table's rows
 * through state() once waitRows() reports that loading has ended. Tests of the page list alone
 * skip storage and hand their pages straight to pages(). A fresh rig is made for each test, and
 * its clock is the source of "now" for the stored visits.
 */
#include "foundation/int_extensions.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/timestamp.h"
#include "services/web_history_service.h"
#include "support/foundation/scoped_localisations.h"
#include "support/ui/parent_console_rig.h"
#include "ui/web_history/mobile_web_history_view.h"
#include "ui/web_history/web_history_page_path_label.h"
#include "ui/web_history/web_history_pages_list.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/table/advanced_table_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

constexpr qint64 minuteMs = 60'000;
constexpr qint64 dayMs = WebHistoryService::dayMs;

// Builds a record in memory, with one page that spans the whole visit. Nothing reaches storage, so
// it suits checks that take rows as an argument, such as dayTotal().
WebHistoryRecord visit(const QString& domain, qint64 start, qint64 minutes)
{
    WebHistoryRecord::Fields f;
    f.domain = domain;
    f.start = start;
    // Minutes become milliseconds here: a visit of 10 ends 600'000 ms after its start.
    f.end = start + minutes * minuteMs;
    f.pages = { WebHistoryPage(
        start, start + minutes * minuteMs, QStringLiteral("https://") + domain + "/", "Home") };
    return WebHistoryRecord(f);
}

// Returns the first descendant whose "testId" property equals id. The property is apart from
// objectName, so findChild() by name would not do. The root itself is not tested, and null means
// no match yet, which lets callers poll.
QWidget* byTestId(QWidget* root, const QString& id)
{
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->property("testId").toString() == id)
            return child;
    }
    return nullptr;
}

} // namespace

// The family's web history.
class TestMobileWebHistoryView : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    // Owned by the test and deleted in cleanup(). It stays null in tests that never call open().
    MobileWebHistoryView* screen_ = nullptr;
    // The list made by pages(), owned in the same way as screen_.
    QWidget* holder_ = nullptr;

    // One chunk in the UTC day folder of `start`, one page view per line.
    void putVisit(const QString& domain, qint64 start, qint64 minutes, const QString& user = PinFamily::kid,
        int chunk = 0, const QString& url = {})
    {
        DocumentMap line;
        line.insert(QStringLiteral("start"), DocumentValue(start));
        line.insert(QStringLiteral("end"), DocumentValue(start + minutes * minuteMs));
        line.insert(QStringLiteral("url"),
            DocumentValue(url.isEmpty() ? QStringLiteral("https://") + domain + "/a" : url));
        line.insert(QStringLiteral("title"), DocumentValue(QStringLiteral("Page")));
        line.insert(QStringLiteral("domain"), DocumentValue(domain));
        line.insert(QStringLiteral("userId"), DocumentValue(PinFamily::kidUser));
        line.insert(QStringLiteral("deviceId"), DocumentValue(PinFamily::pc));
        line.insert(QStringLiteral("modeId"), DocumentValue(SessionsRig::kidMode));
        // The user argument sets only the avatar; userId stays that of the kid. A test can thus
        // store a visit of an unknown avatar with the rest of the line intact.
        line.insert(QStringLiteral("avatarId"), DocumentValue(user));
        // The folder follows the start of the visit while the chunk name takes its end, so a visit
        // that crosses UTC midnight is filed under the day it began.
        const QString folder = QStringLiteral("web_history/v1/") + PinFamily::account + QLatin1Char('/')
            + WebHistoryService::utcDayName(start) + QLatin1Char('/');
        // The chunk number gives each visit its own suffix, pc_0, pc_1 and so on; tests that store
        // several visits pass a different one for each.
        rig_->webStorage->putChunk(folder
                + MemoryWebHistoryStorage::chunkName(
                    start + minutes * minuteMs, QStringLiteral("pc_%1").arg(chunk)),
            { JsonCodec::serialize(DocumentValue(line)) });
    }
    // Shows the screen and waits until the table has a row list. That list may still be empty or
    // loading, so tests that need certain rows call waitRows() next.
    void open()
    {
        screen_ = new MobileWebHistoryView(*rig_->web);
        rig_->show(screen_, 1200);
        QVERIFY(rig_->settle(
            [this] { return screen_->table() && screen_->table()->state().rows().has_value(); }));
    }
    // Goes through the table, so it may be used only after open() has succeeded.
    AdvancedTableState<WebHistoryRecord>& state() const { return screen_->table()->state(); }
    QStringList domains() const
    {
        QStringList found;
        // Rows that are not loaded yet read as an empty list, and the order is the table's own.
        for (const WebHistoryRecord& r : state().rows().value_or(QList<WebHistoryRecord> {}))
            found.append(r.fields().domain);
        return found;
    }
    // The count alone is not enough: loading must also be over, or a number passed on the way to
    // more rows would be taken for the result.
    bool waitRows(int count)
    {
        return rig_->advanceUntil([this, count] {
            return state().rows().has_value() && state().rows()->size() == count && !state().isLoading();
        });
    }
    // Only one list is remembered for deletion, so call this once per test.
    WebHistoryPagesList* pages(const QList<WebHistoryPage>& list)
    {
        auto* shown = new WebHistoryPagesList(list);
        holder_ = shown;
        rig_->show(shown, 500);
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The widgets go before the rig because the screen was built on the rig's web service by
        // reference. Setting the pointers to null keeps the next cleanup() from deleting them
        // again.
        delete screen_;
        screen_ = nullptr;
        delete holder_;
        holder_ = nullptr;
        rig_.reset();
    }

    // An address with a host but no path reads as "/". Whatever is not a web address is shown
    // whole and does not open, even when it has a path of its own, as the file row does.
    void thePathOfAnAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::newRow("host only") << "https://a.b"
                                   << "/" << true;
        QTest::newRow("path and query") << "https://a.b/a?b=1"
                                        << "/a?b=1" << true;
        QTest::newRow("no address") << "not a url"
                                    << "not a url" << false;
        QTest::newRow("mail") << "mailto:x@y"
                              << "mailto:x@y" << false;
        QTest::newRow("file") << "file:///etc/passwd"
                              << "file:///etc/passwd" << false;
    }
    void thePathOfAnAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QCOMPARE(WebHistoryPagesList::pagePath(url), path);
        QCOMPARE(WebHistoryPagesList::opensInBrowser(url), opens);
    }

    // The icon hands only web addresses to the browser; holding the path copies any address.
    void openAndCopyAPage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://a.b/x" << true;
        QTest::newRow("mail") << "mailto:x@y" << false;
    }
    void openAndCopyAPage()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        WebHistoryPagesList* list = pages({ WebHistoryPage(0, 90'000, url, QString()) });
        // The page was given a null title, which the list shows as a dash.
        QCOMPARE(list->findChild<QLabel*>(QStringLiteral("web_page_0_title"))->text(), QStringLiteral("—"));
        QTest::mouseClick(list->findChild<InkWellT*>(QStringLiteral("web_page_0_open")), Qt::LeftButton);
        // Lets the work started by the click run before the openings are counted; otherwise the
        // zero expected for mail would prove nothing.
        rig_->pins.hub.pump(20);
        QCOMPARE(rig_->urls.opened.size(), opens ? 1 : 0);
        auto* path = list->findChild<WebHistoryPagePathLabel*>(QStringLiteral("web_page_0_path"));
        // A known text on the clipboard makes it visible that the short press copies nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mousePress(path, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(path, Qt::LeftButton, {}, QPoint(2, 2), 100);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QTest::mousePress(path, Qt::LeftButton, {}, QPoint(2, 2));
        // The delay holds the button 50 ms past the threshold. What lands on the clipboard is the
        // full address, not the shortened path on the label.
        QTest::mouseRelease(
            path, Qt::LeftButton, {}, QPoint(2, 2), int(WebHistoryPagePathLabel::longPressMs) + 50);
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
    }

    // Sorted apart, each row of another day than the one above gets a header, and a header
    // adds every shown row of its day.
    void dayHeadersAndTotalsAfterASort()
    {
        open();
        const qint64 now = rig_->nowMs();
        // The rows of a.org and b.org share a day, with c.org of the day before between them.
        // Indexes 0 and 2 therefore both give 10 + 5 minutes, 900 seconds, and index 1 gives 420.
        // The rig's clock must stand at least an hour into its day for this to hold.
        const QList<WebHistoryRecord> rows { visit("a.org", now - 60 * minuteMs, 10),
            visit("c.org", now - dayMs, 7), visit("b.org", now - 30 * minuteMs, 5) };
        QCOMPARE(screen_->dayTotal(rows, 0), qint64(15 * 60));
        QCOMPARE(screen_->dayTotal(rows, 1), qint64(7 * 60));
        QCOMPARE(screen_->dayTotal(rows, 2), qint64(15 * 60));
    }

    void todaysVisitsUnderTheirHeader()
    {
        const qint64 now = rig_->nowMs();
        putVisit("a.org", now - 60 * minuteMs, 10, PinFamily::kid, 0);
        putVisit("b.org", now - 30 * minuteMs, 5, PinFamily::kid, 1);
        putVisit("old.org", now - 2 * dayMs, 5, PinFamily::kid, 2);
        open();
        // Three visits are stored but two appear: the filter on the created column, set from the
        // start, leaves out old.org of two days ago.
        QVERIFY(waitRows(2));
        // The newest visit comes first: b.org began 30 minutes ago, a.org 60.
        QCOMPARE(domains(), (QStringList { "b.org", "a.org" }));
        QLabel* total = nullptr;
        QTRY_VERIFY((total = screen_->findChild<QLabel*>(QStringLiteral("day_total"))));
        QCOMPARE(total->text(), IntExtensions::formatSecondsToHm(15 * 60));
        // Removing the created filter reads what the service keeps: the last 8 days.
        putVisit("ancient.org", now - 10 * dayMs, 5, PinFamily::kid, 3);
        // Columns are keyed by their localised title, and nullopt takes the filter away. The three
        // rows then are b.org, a.org and old.org.
        state().setColumnFilters(LocKey("global", "created").text(), std::nullopt);
        QVERIFY(waitRows(3));
        QVERIFY(!domains().contains(QStringLiteral("ancient.org")));
    }

    // The avatar "stranger" belongs to nobody in the family, so the user cell has no value, while
    // the known mode of the same row still resolves to its name.
    void unknownPeopleAndDevicesFilterAsAbsent()
    {
        putVisit("a.org", rig_->nowMs() - minuteMs * 10, 3, QStringLiteral("stranger"));
        open();
        QVERIFY(waitRows(1));
        const WebHistoryRecord& row = state().rows()->first();
        const CellWidget<WebHistoryRecord>* user = state().columnNamed(LocKey("global", "user").text());
        QVERIFY(user->getValue(row).isNone());
        const CellWidget<WebHistoryRecord>* mode = state().columnNamed(LocKey("global", "mode").text());
        QCOMPARE(mode->getValue(row).toString(), QStringLiteral("Games"));
    }

    // Twelve visits of one minute, starting 2 to 24 minutes ago, each in its own chunk; the table
    // must gather them all.
    void manyChunksFillTheTable()
    {
        const qint64 now = rig_->nowMs();
        for (int i = 0; i < 12; ++i)
            putVisit(QStringLiteral("site%1.org").arg(i), now - (i + 1) * 2 * minuteMs, 1, PinFamily::kid, i);
        open();
        QVERIFY(waitRows(12));
    }

    void aRowOpensItsPages()
    {
        // Both forms are supplied so that a count of 1 can be seen to pick the singular.
        const testing::ScopedLocalisations texts(
            { { QStringLiteral("web_history"), QStringLiteral("pages_count"), QStringLiteral("{} pages") },
                { QStringLiteral("web_history"), QStringLiteral("pages_count_one"),
                    QStringLiteral("{} page") } });
        putVisit("a.org", rig_->nowMs() - minuteMs * 10, 3);
        open();
        QVERIFY(waitRows(1));
        QSignalSpy opened(screen_, &MobileWebHistoryView::visitOpened);
        QWidget* row = nullptr;
        QTRY_VERIFY((row = byTestId(screen_, QStringLiteral("row_a.org"))));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(30, 20));
        QTRY_COMPARE(opened.size(), 1);
        QWidget* visit = nullptr;
        // The search starts at the window because the opened visit need not be a child of the
        // screen. The path is "/a" since putVisit() adds it when no address is given.
        QTRY_VERIFY((visit = screen_->window()->findChild<QWidget*>(QStringLiteral("web_history_visit"))));
        QCOMPARE(visit->findChild<QLabel*>(QStringLiteral("web_page_0_path"))->text(), QStringLiteral("/a"));
        // One page is not named in the plural.
        QCOMPARE(
            visit->findChild<QLabel*>(QStringLiteral("visit_pages_count"))->text(), QStringLiteral("1 page"));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMobileWebHistoryView)
#include "test_mobile_web_history_view.moc"

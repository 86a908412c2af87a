/*
 * Checks how heartbeats become one slot per minute, how state codes turn into colours and texts,
 * and how the dialog reacts to picked points and a new range. The slot and code tests call class
 * functions directly, on fixed input. The others build the dialog on a fresh rig, and those that
 * use its loaded chart go through open(), which waits for it. Samples run from heartbeat record to
 * slot, then to plot point and selection line.
 */
#include "foundation/range.h"
#include "foundation/timestamp.h"
#include "support/ui/devices_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/devices/device_heartbeat_metrics_dialog.h"
#include "ui/devices/heartbeat_chart.h"
#include "ui/devices/heartbeat_chart_plot.h"
#include "ui/devices/heartbeat_slots.h"
#include "ui/devices/zentavo_box_heartbeat_chart.h"
#include "widgets/fields/input_dropdown_field.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using namespace zentavo::testing;

namespace {

const QString phone = QStringLiteral("phone");
const QString box = QStringLiteral("box");

// Carries no account or child, which is enough for the slot tests: they look at minute and state
// only.
AppHeartbeatMetric sample(qint64 minute, int state)
{
    return AppHeartbeatMetric(AppHeartbeatMetric::Fields { .minute = minute, .state = state });
}

// The minute is a filler, as the status text under test is made from the state, account and child.
AppHeartbeatMetric ofAccount(int state, const QString& account, const QString& avatar)
{
    return AppHeartbeatMetric(
        AppHeartbeatMetric::Fields { .minute = 1, .state = state, .accountId = account, .avatarId = avatar });
}

} // namespace

// A device's heartbeats minute by minute: the built, the two readings of the codes, picking a
// point and the range.
class TestDeviceHeartbeatMetricsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    // Built on the rig's services, so cleanup() deletes it before the rig; it is null in tests
    // that need no dialog.
    DeviceHeartbeatMetricsDialog* dialog_ = nullptr;

    qint64 nowMs() const { return rig_->clock().nowMs(); }
    qint64 nowMinute() const { return nowMs() / 60000; }

    // Returns null when the chart does not finish loading, so callers verify the pointer before
    // using it.
    HeartbeatChart* open(const Device& device)
    {
        dialog_ = new DeviceHeartbeatMetricsDialog(*rig_->services, device);
        rig_->show(dialog_, 760);
        HeartbeatChart* chart = dialog_->chart();
        if (!rig_->settle([chart] { return !chart->isLoading(); }))
            return nullptr;
        return chart;
    }

    QString line() const { return dialog_->findChild<QLabel*>(QStringLiteral("selectionLine"))->text(); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
        rig_->putDevice(DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")));
    }
    void cleanup()
    {
        delete dialog_;
        dialog_ = nullptr;
        rig_.reset();
    }

    void slotsCoverTheRangeBeforeTheCurrentMinute_data()
    {
        QTest::addColumn<Range>("range");
        // Pairs with the states column by index; both lists must be of the same length.
        QTest::addColumn<QList<int>>("ageMinutes");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("count");
        // (age in minutes of the sample, its state) newest first; the slot checked is the
        // one a minute old.
        QTest::addColumn<int>("lastState");
        // 48 hours of 60 minutes make 2880 slots, all of them built even with no samples.
        QTest::newRow("48 hours, nothing") << Range::HOURS_48 << QList<int> {} << QList<int> {} << 2880 << 0;
        QTest::newRow("1 hour") << Range::HOUR_1 << QList<int> { 1 } << QList<int> { 5 } << 60 << 5;
        // Both samples fall in the same minute, and the first in the list wins: state 4, not 5.
        QTest::newRow("the newer of one minute")
            << Range::HOUR_1 << QList<int> { 1, 1 } << QList<int> { 4, 5 } << 60 << 4;
        QTest::newRow("the current minute has no slot")
            << Range::HOUR_1 << QList<int> { 0 } << QList<int> { 5 } << 60 << 0;
        // With 60 slots the oldest is 60 minutes old, so a sample aged 61 falls just outside and
        // leaves only gaps.
        QTest::newRow("before the range")
            << Range::HOUR_1 << QList<int> { 61 } << QList<int> { 5 } << 60 << 0;
    }
    void slotsCoverTheRangeBeforeTheCurrentMinute()
    {
        QFETCH(Range, range);
        QFETCH(QList<int>, ageMinutes);
        QFETCH(QList<int>, states);
        QFETCH(int, count);
        QFETCH(int, lastState);
        // This time lies 45 seconds into a minute, so the division by 60000 has something to cut
        // off. The current minute is 29455970, and one hour of slots runs from 29455910 to
        // 29455969.
        const qint64 now = 1'767'358'245'000;
        QList<AppHeartbeatMetric> list;
        for (int i = 0; i < ageMinutes.size(); ++i)
            list.append(sample(now / 60000 - ageMinutes.at(i), states.at(i)));
        const QList<AppHeartbeatMetric> built = HeartbeatSlots::build(list, now, range);
        QCOMPARE(built.size(), qsizetype(count));
        QCOMPARE(built.first().minute(), now / 60000 - count);
        QCOMPARE(built.last().minute(), now / 60000 - 1);
        QCOMPARE(built.last().state(), lastState);
        int gaps = 0;
        for (const AppHeartbeatMetric& slot : built)
            gaps += slot.state() == 0 ? 1 : 0;
        // At most one slot is filled in these rows, the last one. With state 5 in 60 slots there
        // are 59 gaps; with a last state of 0 every slot is a gap.
        QCOMPARE(gaps, count - (lastState == 0 ? 0 : 1));
    }

    void codesReadByTheVariant_data()
    {
        QTest::addColumn<bool>("isBox");
        // The same code can mean different things by variant: 2 is online without a login in
        // general but offline on the box, while 3 is offline in general and a disconnected HDMI on
        // the box.
        QTest::addColumn<int>("code");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("status");
        const QString acc = QStringLiteral("Family");
        QTest::newRow("general gap") << false << 0 << QRgb(0xFFE1012E)
                                     << "device_heartbeat_dialog::device_legend_offline";
        QTest::newRow("general nobody")
            << false << 2 << QRgb(0xFFE0B400) << "device_heartbeat_dialog::legend_online_not_logged_in";
        QTest::newRow("general display off")
            << false << 3 << QRgb(0xFFE1012E) << "device_heartbeat_dialog::device_legend_offline";
        QTest::newRow("general locked")
            << false << 4 << QRgb(0xFF008CEA) << "device_heartbeat_dialog::legend_online_locked_status";
        QTest::newRow("general in use")
            << false << 5 << QRgb(0xFF19B24A) << "device_heartbeat_dialog::legend_online_unlocked_status";
        QTest::newRow("box nobody") << true << 2 << QRgb(0xFFE1012E)
                                    << "device_heartbeat_dialog::device_legend_offline";
        QTest::newRow("box display off")
            << true << 3 << QRgb(0xFFE0B400) << "device_heartbeat_dialog::legend_hdmi_disconnected";
        QTest::newRow("box locked") << true << 4 << QRgb(0xFF008CEA)
                                    << "device_heartbeat_dialog::legend_online_not_in_use_status";
        // A code without a meaning of its own falls back to offline instead of failing.
        QTest::newRow("box unknown code")
            << true << 7 << QRgb(0xFFE1012E) << "device_heartbeat_dialog::device_legend_offline";
    }
    void codesReadByTheVariant()
    {
        QFETCH(bool, isBox);
        QFETCH(int, code);
        QFETCH(QRgb, colour);
        QFETCH(QString, status);
        const HeartbeatChart::Variant variant
            = isBox ? HeartbeatChart::Variant::box : HeartbeatChart::Variant::general;
        QCOMPARE(HeartbeatChart::dotColour(variant, code).rgba(), colour);
        // The table writes the key with its page in front, while statusKey() returns the bare key,
        // so everything up to the first "::" is cut off.
        QCOMPARE(HeartbeatChart::statusKey(variant, code), status.section(QStringLiteral("::"), 1));
    }

    // The names come only from the current account's heartbeats.
    void statusNamesTheAccountAndChild_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("ours") << PinFamily::account << PinFamily::kid << "Family"
                              << "Sam";
        // The account is ours but the child's id is not in the family, so only the second name
        // becomes the unknown label.
        QTest::newRow("a child we do not know") << PinFamily::account << "av-gone"
                                                << "Family"
                                                << "page_device_view::label_unknown";
        // The child's id is a known one, yet it stays unnamed because the heartbeat belongs to
        // another account.
        QTest::newRow("another account") << "acc-other" << PinFamily::kid << "page_device_view::label_unknown"
                                         << "page_device_view::label_unknown";
    }
    void statusNamesTheAccountAndChild()
    {
        QFETCH(QString, account);
        QFETCH(QString, avatar);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // A template with two slots shows which name lands where: for our own account and child
        // the result is "Family / Sam".
        rig_->texts.setDefault({ { QStringLiteral("device_heartbeat_dialog"),
            QStringLiteral("legend_online_unlocked_status"), QStringLiteral("{} / {}") } });
        HeartbeatChart* chart
            = open(DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")));
        QVERIFY(chart);
        QCOMPARE(chart->getStatus(ofAccount(5, account, avatar)), first + QStringLiteral(" / ") + second);
    }

    void nothingInRangeStillShowsTheChartWithGaps()
    {
        HeartbeatChart* chart = open(DevicesRig::device(phone, QString(), QStringLiteral("android")));
        QVERIFY(chart);
        // One slot per minute makes 360 slots six hours, the range in force before any choice.
        QCOMPARE(chart->slotList().size(), qsizetype(360));
        QVERIFY(chart->plot()->isVisible());
        QVERIFY(std::all_of(chart->plot()->points().begin(), chart->plot()->points().end(),
            [](int code) { return code == 0; }));
    }

    void aNamelessDeviceIsQuestionMarksInTheTitle()
    {
        rig_->texts.setDefault({ { QStringLiteral("device_heartbeat_dialog"), QStringLiteral("title"),
            QStringLiteral("Heartbeats of {}") } });
        // Built without open(), since the title and the kind of chart are there without waiting
        // for data. The "zentavo box" platform is what selects the box chart checked below.
        dialog_ = new DeviceHeartbeatMetricsDialog(
            *rig_->services, DevicesRig::device(box, QString(), QStringLiteral("zentavo box")));
        QCOMPARE(dialog_->title(), QStringLiteral("Heartbeats of ?????"));
        QVERIFY(qobject_cast<ZentavoBoxHeartbeatChart*>(dialog_->chart()));
    }

    // A press picks the nearest point within 10 pixels; farther off the line stays.
    void pickingAPointSetsTheSelectionLineThroughRangesAndDeliveries()
    {
        // Both templates go in before the dialog opens. The status text is itself filled first and
        // then placed in the second slot of the outer one.
        rig_->texts.setDefault({ { QStringLiteral("device_heartbeat_dialog"),
                                     QStringLiteral("time_and_status"), QStringLiteral("{} | {}") },
            { QStringLiteral("device_heartbeat_dialog"), QStringLiteral("legend_online_unlocked_status"),
                QStringLiteral("{} with {}") } });
        // 120'000 ms is two minutes ago. The last of the 360 slots, index 359, is one minute old,
        // so this heartbeat belongs at index 358; being unlocked with an account and a child, it
        // reads as state 5.
        rig_->putHeartbeat(QStringLiteral("h1"), phone, nowMs() - 120'000,
            DocumentMap { { QStringLiteral("accountId"), PinFamily::account },
                { QStringLiteral("avatarId"), PinFamily::kid },
                { QStringLiteral("isDeviceLocked"), false } });
        HeartbeatChart* chart
            = open(DevicesRig::device(phone, QStringLiteral("Sam's phone"), QStringLiteral("android")));
        QVERIFY(chart);
        QTRY_COMPARE(chart->slotList().at(358).state(), 5);
        HeartbeatChartPlot* plot = chart->plot();
        QCOMPARE(line(), QStringLiteral("device_heartbeat_dialog::default_selection_text"));
        // Points lie about 2 px apart here: a press further than 10 px from every point is one
        // left of the first.
        QTest::mousePress(plot, Qt::LeftButton, {}, QPointF(plot->xOf(358), 100).toPoint());
        QCOMPARE(plot->picked(), std::optional<int>(358));
        QCOMPARE(line(),
            HeartbeatChart::slotTime(chart->slotList().at(358)) + QStringLiteral(" | Family with Sam"));
        const QString kept = line();
        // 11 pixels left of the first point is just past the limit of 10, and rounding to whole
        // pixels moves it by no more than half a pixel, so nothing is picked.
        QTest::mousePress(plot, Qt::LeftButton, {}, QPointF(plot->xOf(0) - 11, 100).toPoint());
        QCOMPARE(line(), kept);

        auto* range = dialog_->findChild<InputDropdownField<Range>*>(QStringLiteral("tid_custom_range"));
        QVERIFY(range);
        // The position is looked up in the list of ranges, so the drop-down must offer them in
        // that same order.
        range->choose(int(RangeExtension::values().indexOf(Range::HOUR_1)));
        // Checked without a retry: the chart has to be loading as soon as the choice is made,
        // otherwise the wait below could pass on the old data.
        QVERIFY(chart->isLoading());
        QVERIFY(dialog_->findChild<QWidget*>(QStringLiteral("spinner"))->isVisible());
        QVERIFY(rig_->settle([chart] { return !chart->isLoading(); }));
        QCOMPARE(chart->range(), Range::HOUR_1);
        QCOMPARE(chart->slotList().size(), qsizetype(60));
        // In 60 slots the same heartbeat moves from index 358 to 58, still second from the end.
        // The selection line is text that was already set, so it stays although the index has
        // changed.
        QCOMPARE(chart->slotList().at(58).state(), 5);
        QCOMPARE(line(), kept);
    }
};

QTEST_MAIN(TestDeviceHeartbeatMetricsDialog)
#include "test_device_heartbeat_metrics_dialog.moc"

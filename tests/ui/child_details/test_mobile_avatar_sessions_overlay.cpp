#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/session.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

const qint64 nowMs = PinServicesRig::defaultNowMs;
const QString kid = PinFamily::kid;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// A session of the child created at `createdMs`, updated `silentSeconds` before now.
Session session(const QString& id, qint64 createdMs, qint64 silentSeconds = 3600, bool finished = true,
    bool illegal = false, const QString& mode = PinFamily::mode, const QString& device = PinFamily::pc)
{
    Session::Fields fields;
    fields.avatarId = kid;
    fields.deviceId = device;
    fields.profileId = mode;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(createdMs);
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - silentSeconds * 1000);
    fields.finished = finished;
    fields.illegally = illegal;
    fields.secondsOnPoints = 600.9;
    fields.secondsOnline = 1500.7;
    fields.secondsOffline = 300.6;
    return Session(id, fields);
}

qint64 todayStart()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    return QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

// The child's sessions of the last seven days.
class TestMobileAvatarSessionsOverlay : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;
    MobileAvatarSessionsOverlay* overlay_ = nullptr;

    void putSession(const Session& s)
    {
        rig_->putInAccount(QStringLiteral("sessions/") + s.id(), s.forRequest());
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto& day : overlay_->days().value_or(MobileAvatarSessionsOverlay::Days {}))
            for (const Session& s : day.second)
                ids.append(s.id());
        return ids;
    }

    void show()
    {
        QWidget* page = rig_->pins.window->page();
        overlay_ = new MobileAvatarSessionsOverlay(*rig_->childDetails, kid, page);
        (new QVBoxLayout(page))->addWidget(overlay_);
        rig_->pins.window->window()->show();
        QVERIFY(rig_->settle([this] { return overlay_->days().has_value(); }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete overlay_;
        overlay_ = nullptr;
        rig_.reset();
    }

    void theWeekStartsAtMidnightSevenDaysAgo()
    {
        const qint64 weekStart = todayStart() - 7 * 86'400'000LL;
        putSession(session("in", weekStart));
        putSession(session("out", weekStart - 1));
        putSession(session("today", nowMs - 60'000));
        show();
        QCOMPARE(shownIds(), (QStringList { "today", "in" }));
    }

    void daysRunNewestFirst()
    {
        const qint64 today = todayStart();
        const MobileAvatarSessionsOverlay::Days days = MobileAvatarSessionsOverlay::groupByDay(
            { session("a", today - 86'400'000 + 1000), session("b", today + 1000), session("c", today + 5000),
                session("d", today - 86'400'000 + 9000) },
            QDateTime::fromMSecsSinceEpoch(nowMs));
        QCOMPARE(days.size(), 2);
        QStringList order;
        for (const auto& day : days)
            for (const Session& s : day.second)
                order.append(s.id());
        QCOMPARE(order, (QStringList { "c", "b", "d", "a" }));
    }

    void durationsAreWholeSeconds()
    {
        const Session s = session("s", nowMs);
        QCOMPARE(MobileAvatarSessionsOverlay::tokenSeconds(s), qint64(600));
        // trunc(1500.7 + 300.6) - trunc(600.9) = 1801 - 600
        QCOMPARE(MobileAvatarSessionsOverlay::freeSeconds(s), qint64(1201));
    }

    void statusLines_data()
    {
        QTest::addColumn<qint64>("silent");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("illegal");
        QTest::addColumn<QString>("status");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("live 59 s") << qint64(59) << false << false << text("session_status", "live")
                                   << quint32(KitPalette::switchGreen);
        QTest::newRow("offline 61 s") << qint64(61) << false << false << text("session_status", "offline")
                                      << quint32(KitPalette::orange);
        QTest::newRow("live and illegal")
            << qint64(10) << false << true << text("session_status", "live") << quint32(KitPalette::red);
        QTest::newRow("finished illegal")
            << qint64(600) << true << true << QString() << quint32(KitPalette::red);
    }
    void statusLines()
    {
        QFETCH(qint64, silent);
        QFETCH(bool, finished);
        QFETCH(bool, illegal);
        QFETCH(QString, status);
        QFETCH(quint32, colour);
        const Session s = session("s", nowMs - 3'600'000, silent, finished, illegal);
        const auto [line, shown] = MobileAvatarSessionsOverlay::statusLine(
            s, s.getSessionStatus(Timestamp::fromMillisecondsSinceEpoch(nowMs)));
        if (!status.isEmpty())
            QCOMPARE(line, status);
        QCOMPARE(shown.rgba(), QRgb(colour));
    }

    void aParentSeesTheChildsTitleAndMayOpenRows()
    {
        putSession(session("s1", nowMs - 60'000));
        show();
        QCOMPARE(overlay_->title(),
            StringExtensions::inject(
                text("child_style_sessions", "someone_sessions"), QStringLiteral("Sam")));
        QVERIFY(rig_->settle([this] {
            return overlay_->findChild<InkWellT*>(QStringLiteral("tappable_session_s1")) != nullptr;
        }));
        QTest::mouseClick(
            overlay_->findChild<InkWellT*>(QStringLiteral("tappable_session_s1")), Qt::LeftButton);
        QCOMPARE(rig_->openers.calls, QStringList { QStringLiteral("SessionDetailDialog sessionId=s1") });
    }

    void theChildSeesItsOwnSessionsWithoutDetails()
    {
        rig_->pins.holder().avatarId().add(kid);
        rig_->pins.holder().isManager().add(false);
        putSession(session("s1", nowMs - 60'000));
        show();
        QVERIFY(rig_->settle(
            [this] { return overlay_->title() == text("child_style_sessions", "my_sessions"); }));
        QVERIFY(rig_->settle(
            [this] { return overlay_->findChild<QWidget*>(QStringLiteral("session_s1")) != nullptr; }));
        QVERIFY(!overlay_->findChild<InkWellT*>(QStringLiteral("tappable_session_s1")));
    }

    void unknownModeAndDeviceStillShow()
    {
        putSession(session(
            "s1", nowMs - 60'000, 3600, true, false, QStringLiteral("gone-mode"), QStringLiteral("gone-pc")));
        show();
        QCOMPARE(overlay_->firstLine(overlay_->days()->first().second.first()), QStringLiteral("?????"));
    }
};

QTEST_MAIN(TestMobileAvatarSessionsOverlay)
#include "test_mobile_avatar_sessions_overlay.moc"

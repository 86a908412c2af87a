/*
 * Checks which of the child's stored sessions the overlay lists, in what order, under which title,
 * and whether a click on a row opens its details. A test writes its sessions to the account and
 * sets the acting avatar first, then calls show(), which builds the overlay and waits until the
 * sessions are loaded. Times are derived from the rig's fixed now, so the week's limits do not
 * depend on the day of the run.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/session.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/sessions/session_row_card.h"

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
    // Counted back from now, not from createdMs: the default 3600 gives one hour before now,
    // 3,600,000 ms.
    fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - silentSeconds * 1000);
    fields.finished = finished;
    fields.illegally = illegal;
    fields.secondsOnPoints = 600.9;
    fields.secondsOnline = 1500.7;
    fields.secondsOffline = 300.6;
    return Session(id, fields);
}

// Midnight in the machine's local time zone, since both QDateTime values are local. The instant
// therefore differs between zones while nowMs stays the same.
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
    // Created by show() and deleted by cleanup().
    MobileAvatarSessionsOverlay* overlay_ = nullptr;

    void putSession(const Session& s)
    {
        rig_->putInAccount(QStringLiteral("sessions/") + s.id(), s.forRequest());
    }

    // Keeps the order of the overlay's own list, so comparing the result checks sorting as well as
    // filtering.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const Session& s : overlay_->sessions().sessions())
            ids.append(s.id());
        return ids;
    }

    void show()
    {
        QWidget* page = rig_->pins.window->page();
        overlay_ = new MobileAvatarSessionsOverlay(*rig_->childDetails, kid, page);
        (new QVBoxLayout(page))->addWidget(overlay_);
        rig_->pins.window->window()->show();
        QVERIFY(rig_->settle([this] { return overlay_->sessions().loaded(); }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
    }
    void cleanup()
    {
        // The overlay goes before the rig, as it was built on the rig's childDetails and sits on a
        // page of the rig's window.
        delete overlay_;
        overlay_ = nullptr;
        rig_.reset();
    }

    void theWeekStartsAtMidnightSevenDaysAgo()
    {
        // Seven days are 604,800,000 ms. "in" lies exactly on the limit and is kept, "out" is one
        // millisecond earlier and is dropped. The newest session comes first, hence "today" before
        // "in".
        const qint64 weekStart = todayStart() - 7 * 86'400'000LL;
        putSession(session("in", weekStart));
        putSession(session("out", weekStart - 1));
        putSession(session("today", nowMs - 60'000));
        show();
        QCOMPARE(shownIds(), (QStringList { "today", "in" }));
    }

    void aParentSeesTheChildsTitleAndMayOpenRows()
    {
        putSession(session("s1", nowMs - 60'000));
        show();
        QCOMPARE(overlay_->title(),
            StringExtensions::inject(
                text("child_style_sessions", "someone_sessions"), QStringLiteral("Sam")));
        // The cards may be built after the sessions are loaded, so the first one is awaited before
        // the click.
        QVERIFY(rig_->settle([this] { return overlay_->list().card(0) != nullptr; }));
        QTest::mouseClick(overlay_->list().card(0), Qt::LeftButton);
        QCOMPARE(rig_->openers.calls, QStringList { QStringLiteral("SessionDetailDialog sessionId=s1") });
    }

    void theChildSeesItsOwnSessionsWithoutDetails()
    {
        // The acting avatar becomes the kid, without manager rights, before the overlay is built.
        // That changes the title and stops rows from opening.
        rig_->pins.holder().avatarId().add(kid);
        rig_->pins.holder().isManager().add(false);
        putSession(session("s1", nowMs - 60'000));
        show();
        QVERIFY(rig_->settle(
            [this] { return overlay_->title() == text("child_style_sessions", "my_sessions"); }));
        QVERIFY(rig_->settle(
            [this] { return overlay_->findChild<QWidget*>(QStringLiteral("session_s1")) != nullptr; }));
        // The same click opens the detail dialog for a parent, so an empty call list shows the
        // difference made by the viewer.
        QTest::mouseClick(overlay_->findChild<QWidget*>(QStringLiteral("session_s1")), Qt::LeftButton);
        QVERIFY(rig_->openers.calls.isEmpty());
    }

    void unknownModeAndDeviceStillShow()
    {
        // Neither id belongs to a known mode or device. The row must still get a card, with
        // question marks as its first line.
        putSession(session(
            "s1", nowMs - 60'000, 3600, true, false, QStringLiteral("gone-mode"), QStringLiteral("gone-pc")));
        show();
        QVERIFY(rig_->settle([this] { return overlay_->list().card(0) != nullptr; }));
        QCOMPARE(overlay_->list().card(0)->findChild<QLabel*>(QStringLiteral("session_first_line"))->text(),
            QStringLiteral("?????"));
    }
};

QTEST_MAIN(TestMobileAvatarSessionsOverlay)
#include "test_mobile_avatar_sessions_overlay.moc"

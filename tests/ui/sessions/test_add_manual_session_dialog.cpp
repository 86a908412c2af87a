/*
 * Drives AddManualSessionDialog on a new SessionsRig for each test and checks both the session its
 * form describes and what reaches the store. A test may put an earlier session first, then open()
 * shows the dialog and swaps its confirmation for a coroutine that logs the question in asked_ and
 * replies with answer_. From there the test sets fields through the dialog and either reads the
 * session with formed(), or saves and reads the documents with stored(). Modes, token cost,
 * length, day and note are covered, as are a declined question and a failed write.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/add_manual_session_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// Expected strings come from the same localisation lookup as the interface text, so the tests name
// a page and a key and do not repeat the wording. Both must be Latin-1.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

// Recording a session by hand.
class TestAddManualSessionDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionsRig> rig_;
    // Owned by the test, not by the rig. It is set by open() and deleted in cleanup().
    AddManualSessionDialog* dialog_ = nullptr;
    // One "title: message" entry for each question the dialog asked, so its size counts the
    // prompts.
    QStringList asked_;
    // Read when the question is asked and not when the dialog opens, because the lambda in open()
    // captures this. A test can therefore change it after open().
    bool answer_ = true;

    // The default stands for a form opened for a known child. The tokens and long session tests
    // pass "ghost" instead, an id the family does not list.
    void open(std::optional<QString> avatarId = PinFamily::kid)
    {
        dialog_ = new AddManualSessionDialog(*rig_->services, avatarId);
        // Replaced before the dialog is shown, so a save never waits for a person to answer.
        dialog_->setConfirm([this](QWidget*, QString title, QString message) -> QCoro::Task<bool> {
            asked_.append(title + QStringLiteral(": ") + message);
            co_return answer_;
        });
        rig_->show(dialog_, 520);
        // The note field is the sign that the form has been built. Tests that look up child
        // widgets right after open() depend on this wait.
        QVERIFY(rig_->settle([this] {
            return dialog_->findChild<InputField*>(QStringLiteral("sessions_page::session_note")) != nullptr;
        }));
    }

    // Sessions of the child already counted today.
    void counted(qint64 seconds)
    {
        // The whole amount goes into secondsOffline and the other two counters are zeroed, so the
        // child has used exactly the given seconds whatever the fixture's defaults are. It starts
        // a minute after midnight to fall on today. The id "earlier" is the one stored() leaves
        // out, so both places must change together.
        rig_->put(rig_->session(
            QStringLiteral("earlier"), rig_->todayStartMs() + 60'000, 3600, [seconds](Session::Fields& f) {
                f.secondsOffline = double(seconds);
                f.secondsOnline = 0;
                f.secondsOnPoints = 0;
            }));
    }

    // Forms the session anew at each call, so a test can call it again after changing a field and
    // compare the results.
    Session formed() { return StoreFixture::await(dialog_->formSession()); }

    // Reads the documents from the store and not from the dialog, which shows what was really
    // written.
    QList<Session> stored() const
    {
        QList<Session> found;
        for (const DocumentSnapshot& doc :
            rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("sessions")))) {
            // Skips the session put by counted(), so the list holds just what the dialog added.
            if (doc.id() != QStringLiteral("earlier"))
                found.append(Session::fromDocumentSnapshot(doc.id(), doc.data()));
        }
        return found;
    }

private Q_SLOTS:
    // Runs before each test function and before each data row. The rig is new each time, but the
    // test object lives through the whole run, so asked_ and answer_ have to be reset by hand.
    void init()
    {
        rig_ = std::make_unique<SessionsRig>();
        rig_->start();
        asked_.clear();
        answer_ = true;
    }
    void cleanup()
    {
        // The dialog was built on a reference to the rig's services, so it must go before the rig
        // does.
        delete dialog_;
        dialog_ = nullptr;
        rig_.reset();
    }

    void aParentsDefaultFormWaitsForAMode()
    {
        open();
        QCOMPARE(dialog_->chosenAvatarId(), std::optional<QString>(PinFamily::kid));
        // The device is set but empty, which differs from nullopt: a session by hand belongs to no
        // device, and that counts as a choice already made.
        QCOMPARE(dialog_->chosenDeviceId(), std::optional<QString>(QString()));
        // The form starts at 15 minutes. The token rows below build on this value, as they never
        // set a duration.
        QCOMPARE(dialog_->duration(), qint64(900));
        QVERIFY(!dialog_->chosenModeId());
        QVERIFY(!dialog_->isValid());
        auto* save = dialog_->findChild<ProgressButton*>(QStringLiteral("tid_dialog_submit"));
        QVERIFY(save);
        QVERIFY(!save->isEnabled());
        dialog_->chooseMode(SessionsRig::kidMode);
        // The button follows the form's validity with a delay, so its state is awaited and not
        // read at once.
        QVERIFY(rig_->settle([save] { return save->isEnabled(); }));
    }

    // Modes for this child only (not those of the whole account), and a new child drops the mode.
    void theOfferedModesFollowTheChild()
    {
        open();
        QStringList offered;
        for (const Profile& mode : dialog_->offeredModes())
            offered.append(mode.id());
        // Sorted because the order of the offer is not under test. The expected ids must then
        // stand in sorted order too.
        offered.sort();
        QCOMPARE(offered, (QStringList { SessionsRig::bothMode, SessionsRig::kidMode }));
        dialog_->chooseMode(SessionsRig::bothMode);
        // Changing the child after the mode makes the form incomplete again, so a test that needs
        // both must choose the child first.
        dialog_->chooseAvatar(PinFamily::secondKid);
        QVERIFY(!dialog_->chosenModeId());
        QVERIFY(!dialog_->isValid());
    }

    // The new session lasts the default 900 s and the rows fit an allowance of 3600 s a day. With
    // 3000 s used, 3000 + 900 - 3600 = 300 s cost tokens; with 3300 s it is 600 s; with 4000 s the
    // allowance is already gone and all 900 s cost. The warnings match 300 s for a token, so 600 s
    // reads "2.00".
    void tokens_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<qint64>("already");
        QTest::addColumn<double>("onTokens");
        QTest::addColumn<QString>("warning");
        QTest::newRow("beyond what is left")
            << PinFamily::kid << qint64(3000) << 300.0 << QStringLiteral("1.00");
        QTest::newRow("two tokens") << PinFamily::kid << qint64(3300) << 600.0 << QStringLiteral("2.00");
        QTest::newRow("already over the limit")
            << PinFamily::kid << qint64(4000) << 900.0 << QStringLiteral("3.00");
        QTest::newRow("within the allowance") << PinFamily::kid << qint64(0) << 0.0 << QString();
        // Has the same 3000 s as the first row, yet costs nothing, because no allowance is known
        // for an unlisted child.
        QTest::newRow("unknown child") << QStringLiteral("ghost") << qint64(3000) << 0.0 << QString();
    }
    void tokens()
    {
        QFETCH(QString, avatar);
        QFETCH(qint64, already);
        QFETCH(double, onTokens);
        QFETCH(QString, warning);
        // Put before the dialog opens, so the time already used is in the store when the form
        // first works out the cost.
        counted(already);
        open(avatar);
        dialog_->chooseMode(SessionsRig::kidMode);
        const Session session = formed();
        QCOMPARE(session.fields().secondsOnPoints, onTokens);
        // A session that costs tokens is marked as not yet paid. One that costs none leaves the
        // field unset, which is not the same as false.
        QCOMPARE(session.fields().paid, onTokens > 0 ? std::optional<bool>(false) : std::nullopt);
        // An empty column means no warning at all. Otherwise the amount is injected into the
        // localised sentence.
        const std::optional<QString> expected = warning.isEmpty()
            ? std::nullopt
            : std::optional<QString>(
                StringExtensions::inject(text("sessions_page", "deduct_tokens_warning"), warning));
        QVERIFY(rig_->settle([this, expected] { return dialog_->warning() == expected; }));
    }

    // The two rows sit on either side of the limit: 9 * 3600 + 59 * 60 = 35940 s passes without a
    // question, while exactly 10 * 3600 = 36000 s already asks.
    void longSessionsAreConfirmed_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("asks");
        QTest::newRow("9 h 59 min") << qint64(35940) << false;
        QTest::newRow("10 h") << qint64(36000) << true;
    }
    void longSessionsAreConfirmed()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, asks);
        // A child the family does not list: no token cost at all.
        open(QStringLiteral("ghost"));
        dialog_->chooseMode(SessionsRig::kidMode);
        dialog_->setDuration(seconds);
        QVERIFY(StoreFixture::await(dialog_->save()).ok());
        // With no token cost in play, the length is the one thing left to ask about, so the count
        // shows that question alone. answer_ is still true, so both rows end with a stored
        // session.
        QCOMPARE(asked_.size(), asks ? 1 : 0);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().first().fields().secondsOffline, double(seconds));
    }

    void aDeclinedConfirmationKeepsTheForm()
    {
        // 3000 s used plus the default 900 s goes 300 s over the allowance, which is what makes
        // save() ask here. The length is far below ten hours.
        counted(3000);
        open();
        dialog_->chooseMode(SessionsRig::kidMode);
        answer_ = false;
        // Declining is not a failure: save() still returns ok, but nothing is written, no toast
        // appears and the chosen mode stays.
        QVERIFY(StoreFixture::await(dialog_->save()).ok());
        QCOMPARE(asked_.size(), 1);
        QVERIFY(stored().isEmpty());
        QCOMPARE(dialog_->chosenModeId(), std::optional<QString>(SessionsRig::kidMode));
        QVERIFY(rig_->toasts.shown.isEmpty());
    }

    // A session recorded by hand spans its duration (its row reads start - end): one of today
    // ends at the moment of saving, but starts no earlier than today's midnight; one of a
    // picked day starts at that day's midnight.
    void theSessionSpansItsDurationOnItsDay_data()
    {
        // The expected start is given from now or from today's midnight. In each row -1 marks the
        // column that does not apply, so -1 cannot serve as a real offset.
        QTest::addColumn<bool>("yesterday");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("startFromNowMs");
        QTest::addColumn<qint64>("startFromTodayMs");
        QTest::newRow("15 min today: ended now") << false << qint64(900) << qint64(-900'000) << qint64(-1);
        // Counting 23 hours back from now would land in yesterday, so the start is held at
        // midnight, offset 0. The length is kept, which puts the end at 23:00 today even if that
        // is still to come.
        QTest::newRow("longer than today so far: from midnight")
            << false << qint64(23 * 3600) << qint64(-1) << qint64(0);
        QTest::newRow("15 min yesterday: from its midnight")
            << true << qint64(900) << qint64(-1) << qint64(-86'400'000);
    }
    void theSessionSpansItsDurationOnItsDay()
    {
        QFETCH(bool, yesterday);
        QFETCH(qint64, seconds);
        QFETCH(qint64, startFromNowMs);
        QFETCH(qint64, startFromTodayMs);
        open();
        dialog_->chooseMode(SessionsRig::kidMode);
        dialog_->setDuration(seconds);
        // The day is picked as the moment 24 hours ago, but the expected start is yesterday's
        // midnight, so the time of day in the picked value must be dropped.
        if (yesterday)
            dialog_->chooseDay(Timestamp::fromMillisecondsSinceEpoch(rig_->nowMs() - 86'400'000));
        const Session session = formed();
        const qint64 start = session.fields().createdAt.toMillisecondsSinceEpoch();
        QCOMPARE(start,
            startFromNowMs != -1 ? rig_->nowMs() + startFromNowMs : rig_->todayStartMs() + startFromTodayMs);
        // Holds for all rows: wherever the start falls, the end is the start plus the duration.
        QCOMPARE(session.fields().updatedAt.toMillisecondsSinceEpoch() - start, seconds * 1000);
        QCOMPARE(session.fields().secondsOffline, double(seconds));
        QCOMPARE(session.fields().deviceId, QString());
    }

    // Three states are told apart: nullopt while the field is untouched, the text once typed, and
    // an empty string after the text is cleared.
    void theNoteIsNullUntilTyped()
    {
        open();
        dialog_->chooseMode(SessionsRig::kidMode);
        QCOMPARE(formed().fields().info.note(), std::nullopt);
        auto* note = dialog_->findChild<InputField*>(QStringLiteral("sessions_page::session_note"));
        QTest::keyClicks(note->lineEdit(), QStringLiteral("TV"));
        QCOMPARE(formed().fields().info.note(), std::optional<QString>(QStringLiteral("TV")));
        note->lineEdit()->clear();
        QCOMPARE(formed().fields().info.note(), std::optional<QString>(QString()));
    }

    // Saved from the button: written under a new id, then the toast.
    void savingWritesThenToasts()
    {
        open();
        dialog_->chooseMode(SessionsRig::kidMode);
        // Connected before the click, since a spy misses signals sent before it exists.
        QSignalSpy saved(dialog_, &AddManualSessionDialog::saved);
        auto* save = dialog_->findChild<ProgressButton*>(QStringLiteral("tid_dialog_submit"));
        // A disabled button ignores clicks, so the click has to wait until the chosen mode has
        // enabled it.
        QVERIFY(rig_->settle([save] { return save->isEnabled(); }));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(rig_->settle([&saved] { return saved.size() == 1; }));
        QCOMPARE(stored().size(), 1);
        // The signal carries the id of the new document, and it must be the id the store holds.
        QCOMPARE(stored().first().id(), saved.first().first().toString());
        QCOMPARE(stored().first().id().size(), 36);
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ") + text("sessions_page", "session_created_toast") });
    }

    void aFailedWriteKeepsTheForm()
    {
        open();
        dialog_->chooseMode(SessionsRig::kidMode);
        // The fault is set on the whole collection, as the new document's id is not known before
        // the save.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("sessions")), QStringLiteral("unavailable"));
        QVERIFY(!StoreFixture::await(dialog_->save()).ok());
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        // The form keeps its input after an error, so the user can try again without filling it in
        // anew.
        QCOMPARE(dialog_->chosenModeId(), std::optional<QString>(SessionsRig::kidMode));
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it.
// Without that the meta-object code would be missing at link time.
QTEST_MAIN(TestAddManualSessionDialog)
#include "test_add_manual_session_dialog.moc"

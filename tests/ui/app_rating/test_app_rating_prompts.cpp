/*
 * Shows the initial or the follow-up rating prompt on a rig, taps its controls by id and checks
 * what follows: the user's appRatingData map, the report_issue documents, the logged events, the
 * toasts and the opened addresses. init() sets a production build type before each case, without
 * which no event would be recorded; the store listing case clears it again. Stored data is awaited
 * with settle(), whereas the case that expects no change pumps the hub once and then compares. The
 * prompt is kept in prompt_ so that cleanup() can delete it before the rig goes.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/time_service.h"
#include "services/mobile_app_rating_service.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/app_rating/follow_up_app_rating_prompt.h"
#include "ui/app_rating/initial_app_rating_prompt.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/text/markdown_text.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The rating prompts: the stars' states, what each button stores, files and logs.
class TestAppRatingPrompts : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    // Deleted by cleanup(), so a test that creates a prompt must assign it here and create no
    // second one.
    QWidget* prompt_ = nullptr;

    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        // Reports the id that was not found and stops before a null control could be clicked.
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // Returns the concrete type because the cases also read rating() and feedback(), while prompt_
    // keeps only the base pointer for cleanup.
    InitialAppRatingPrompt* openInitial()
    {
        auto* prompt = new InitialAppRatingPrompt(*rig_->prompts);
        prompt_ = prompt;
        rig_->show(prompt, 520);
        WidgetTestWindow::settle();
        return prompt;
    }
    // A missing user, a missing field and a value that isn't a map all give an empty map, so
    // callers can use contains() and compare before and after without checking each step.
    DocumentMap ratingData() const
    {
        const std::optional<DocumentMap> user
            = rig_->screens.pins.hub.store.read(QStringLiteral("users"), PinFamily::parentUser);
        const DocumentValue data = user ? user->value("appRatingData") : DocumentValue();
        return data.isMap() ? data.toMap() : DocumentMap();
    }
    QList<DocumentSnapshot> reports() const
    {
        return rig_->screens.pins.hub.store.readAll(QStringLiteral("report_issue"));
    }
    // Counts from the rig's clock, not the system's, and keeps just the date: 86400 seconds after
    // any time on 31-12-2024 gives "01-01-2025". The format has to match the stored text exactly.
    QString day(qint64 secondsAhead) const
    {
        return rig_->screens.pins.time()
            .dateTimeNow()
            .addSecs(secondsAhead)
            .toString(QStringLiteral("dd-MM-yyyy"));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SharedBoardsRig>();
        // Analytics events leave only a production build.
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
    }
    void cleanup()
    {
        // The setting is static and would outlive the rig, so it is reset for whatever runs next.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
        // The prompt goes before the rig, whose window shows it and whose prompts object it was
        // given. In the reverse order prompt_ might already have been destroyed along with a
        // parent.
        delete prompt_;
        prompt_ = nullptr;
        rig_.reset();
    }

    void whatEachRatingShows_data()
    {
        QTest::addColumn<int>("stars");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QString feedback = QStringLiteral("tid_feedback");
        const QString help = QStringLiteral("app_rating::instant_help");
        const QString send = QStringLiteral("global::send");
        const QString close = QStringLiteral("global::close");
        const QString rated = QStringLiteral("app_rating::i_have_already_rated");
        const QString notNow = QStringLiteral("app_rating::not_now");
        // Without a star there is nothing to send, so only the two ways out are offered.
        QTest::newRow("no star") << 0 << QStringList { rated, notNow }
                                 << QStringList { feedback, send, close };
        QTest::newRow("one") << 1 << QStringList { feedback, help, send } << QStringList { rated, close };
        // One and three mark the ends of the low range, which shows the same controls throughout;
        // four keeps the feedback field but loses the instant help.
        QTest::newRow("three") << 3 << QStringList { feedback, help, send } << QStringList { rated, close };
        QTest::newRow("four") << 4 << QStringList { feedback, send } << QStringList { help, close };
        // Five stars ask for nothing more: close takes the place of send, and the feedback field
        // is gone.
        QTest::newRow("five") << 5 << QStringList { close } << QStringList { feedback, send, help, notNow };
    }
    void whatEachRatingShows()
    {
        QFETCH(int, stars);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        openInitial();
        // Zero means no tap at all, leaving the prompt as it opened; the star ids start at 1.
        if (stars > 0)
            tap(QStringLiteral("tid_star_") + QString::number(stars));
        for (const QString& id : shown)
            QVERIFY2(find(id), qPrintable(id));
        for (const QString& id : hidden)
            QVERIFY2(!find(id), qPrintable(id));
    }

    // Five stars and then two: the low rating's text and fields, and sending files the report
    // and clears the follow-up date.
    void fiveThenTwo()
    {
        InitialAppRatingPrompt* prompt = openInitial();
        tap(QStringLiteral("tid_star_5"));
        // Messages are compared as translation keys, so a change of wording doesn't affect the
        // case.
        QCOMPARE(find<MarkdownText>(QStringLiteral("tid_rating_message"))->text(),
            QStringLiteral("app_rating::selected_rating_5_message"));
        tap(QStringLiteral("tid_star_2"));
        QCOMPARE(prompt->rating(), 2);
        // The low ratings share one message, so 2 uses the key that mentions 3.
        QCOMPARE(find<MarkdownText>(QStringLiteral("tid_rating_message"))->text(),
            QStringLiteral("app_rating::selected_rating_3_or_less_message"));
        tap(QStringLiteral("global::send"));
        // The report and the user's rating are separate documents, so both must have landed before
        // either is read.
        QVERIFY(rig_->screens.settle(
            [this] { return reports().size() == 1 && ratingData().contains("initialPromptRating"); }));
        QCOMPARE(reports().first().data().value("title"),
            DocumentValue(QStringLiteral("App Rating Feedback - Rating: 2")));
        QCOMPARE(ratingData().value("initialPromptRating"), DocumentValue(2));
        QVERIFY(ratingData().value("followUpPromptDate").isNull());
        // Two stars were tapped but a single event is expected, so choosing a star logs nothing
        // and sending does.
        QCOMPARE(rig_->sink->names(), QStringList { "APP_RATING_RATED" });
        QCOMPARE(rig_->screens.toasts.shown, QStringList { "SUCCESS app_rating::thanks_for_your_support" });
    }

    // The report names the selection; without typed feedback it says so.
    void sendingFourWithoutFeedback()
    {
        openInitial();
        tap(QStringLiteral("tid_star_4"));
        tap(QStringLiteral("global::send"));
        QVERIFY(rig_->screens.settle([this] { return reports().size() == 1; }));
        const DocumentMap report = reports().first().data();
        // The description is a heading with the rating, a line break, and then the feedback or a
        // fixed sentence in its place.
        QCOMPARE(report.value("description"),
            DocumentValue(
                QStringLiteral("App Rating Feedback - Rating: 4\nNo additional feedback provided.")));
        QCOMPARE(report.value("category"), DocumentValue("IMPROVEMENT"));
        QCOMPARE(report.value("status"), DocumentValue("UNDER_REVIEW"));
        QCOMPARE(report.value("votes"), DocumentValue(0));
        // The report identifies its sender by account, avatar and device, each taken from the
        // rig's family.
        QCOMPARE(report.value("accountId"), DocumentValue(PinFamily::account));
        QCOMPARE(report.value("avatarId"), DocumentValue(PinFamily::parent));
        QCOMPARE(report.value("deviceId"), DocumentValue(PinFamily::pc));
        QCOMPARE(report.value("attachedImages"), DocumentValue(DocumentList {}));
        QCOMPARE(rig_->sink->events.last().parameters.value("rating"), DocumentValue(4));
    }

    void fiveStarsAndTypedFeedback_data()
    {
        QTest::addColumn<int>("stars");
        QTest::addColumn<QString>("typed");
        // The expected part of the description after its first line break; the heading before it
        // is left out of the comparison.
        QTest::addColumn<QString>("afterBreak");
        QTest::newRow("five") << 5 << QString() << "No feedback -> well done :)";
        QTest::newRow("three with feedback") << 3 << "Faster please"
                                             << "Faster please";
    }
    void fiveStarsAndTypedFeedback()
    {
        QFETCH(int, stars);
        QFETCH(QString, typed);
        QFETCH(QString, afterBreak);
        InitialAppRatingPrompt* prompt = openInitial();
        tap(QStringLiteral("tid_star_") + QString::number(stars));
        if (!typed.isEmpty()) {
            auto* field = find<MarkdownFormFieldNew>(QStringLiteral("tid_feedback"));
            // Editing has to start before the keys are sent, because they go to the editor inside
            // the field.
            field->startEditing();
            QTest::keyClicks(field->editor(), typed);
            // The text survives a change of rating between 1 and 4.
            tap(QStringLiteral("tid_star_4"));
            QCOMPARE(prompt->feedback(), typed);
            // Goes back to the row's own rating, so the report is sent for 3 and not for the 4
            // chosen in between.
            tap(QStringLiteral("tid_star_") + QString::number(stars));
        }
        // Each rating offers only one of the two buttons, and closing at five stars files a report
        // just as sending does.
        tap(stars == 5 ? QStringLiteral("global::close") : QStringLiteral("global::send"));
        QVERIFY(rig_->screens.settle(
            [this] { return reports().size() == 1 && ratingData().contains("initialPromptRating"); }));
        // Takes everything after the first line break: "App Rating Feedback - Rating: 3\nFaster
        // please" gives "Faster please". Later line breaks would stay in the text.
        QCOMPARE(
            reports().first().data().value("description").toText().section(QLatin1Char('\n'), 1), afterBreak);
        // A follow-up is scheduled for five stars; fiveThenTwo checks that a low rating leaves no
        // date.
        if (stars == 5)
            QCOMPARE(ratingData().value("followUpPromptDate"),
                DocumentValue(day(MobileAppRatingService::followUpDelaySeconds)));
    }

    void notNowAndTheCloseIconStoreNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("not now") << "app_rating::not_now" << QStringList { "APP_RATING_NOT_NOW" };
        // Both buttons leave the data alone, but closing by the icon isn't logged either.
        QTest::newRow("close icon") << "tid_close" << QStringList {};
    }
    void notNowAndTheCloseIconStoreNothing()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, events);
        // Compared with the state before opening, not with an empty map, so the case holds even if
        // the rig's user already has rating data.
        const DocumentMap before = ratingData();
        openInitial();
        tap(button);
        // There is no change to wait for, so the hub is pumped to let an unwanted write arrive
        // before the checks.
        rig_->screens.pins.hub.pump();
        QCOMPARE(ratingData(), before);
        QVERIFY(reports().isEmpty());
        QCOMPARE(rig_->sink->names(), events);
        QVERIFY(rig_->screens.toasts.shown.isEmpty());
    }

    void followUpNotNowPutsItOffAWeek()
    {
        prompt_ = new FollowUpAppRatingPrompt(*rig_->prompts);
        rig_->show(prompt_, 520);
        tap(QStringLiteral("tid_dialog_cancel"));
        QVERIFY(rig_->screens.settle([this] { return ratingData().contains("followUpPromptDate"); }));
        // Uses the reschedule delay, which is a separate constant from the follow-up delay set
        // after five stars.
        QCOMPARE(ratingData().value("followUpPromptDate"),
            DocumentValue(day(MobileAppRatingService::rescheduleDelaySeconds)));
        QCOMPARE(rig_->sink->names(), QStringList { "APP_RATING_STORE_NOT_NOW" });
    }

    // Outside production the review opens the store listing.
    void followUpReviewOpensTheListing()
    {
        // Undoes the production setting from init(), and does so before the prompt is built.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
        prompt_ = new FollowUpAppRatingPrompt(*rig_->prompts);
        rig_->show(prompt_, 520);
        tap(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->screens.settle([this] { return !rig_->screens.urls.opened.isEmpty(); }));
        QCOMPARE(rig_->screens.urls.opened, QList<QUrl> { SharedBoardsRig::storeListing });
        // Opening the listing and storing the flag are separate effects, so each gets its own
        // wait. The value is compared with true because the mere presence of the key would not be
        // enough.
        QVERIFY(rig_->screens.settle(
            [this] { return ratingData().value("leftAppStoreReview") == DocumentValue(true); }));
    }
};

QTEST_MAIN(TestAppRatingPrompts)
#include "test_app_rating_prompts.moc"

/*
 * Checks the activity cards for children and parents, the template cards, and the picture they
 * share. Models come from activity(), ticked() and avatar(), and are given straight to the widgets
 * with a clock fixed by ClockedPreferences; no hub is involved. Tests that click or need a
 * laid-out card place it in a WidgetTestWindow, while the others build it on the stack and look at
 * its children. Clicks on a child card end in recordingActions(), which notes the chosen action in
 * calls_.
 */
#include "model/activity.h"
#include "model/avatar.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/fake_network_image_source.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/child_style_activity_card.h"
#include "widgets/activity/child_style_activity_template_card.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/activity/general_template_card.h"
#include "widgets/activity/turning_glyph.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/text/markdown_one_line.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// In milliseconds; it falls 63'000 seconds into its UTC day, which is 17:30.
constexpr qint64 at1730 = 1'741'023'000'000;
// The name also ends up in the cards' object names, as in tid_complete_Dishes, so changing it
// breaks the lookups below.
const QString cardName = QStringLiteral("Dishes");

// Every activity has the id a1 and belongs to avat_c1; tests vary the status, checklist and image.
// The slot's 18 * 3600 seconds is 18:00, half an hour after the fixed clock, so there is a due
// time for the badge to show.
Activity activity(ActivityStatusEnum status, QList<ActivityInstance::CheckEntry> checklist = {},
    std::optional<QString> image = std::nullopt)
{
    return Activity(QStringLiteral("a1"),
        { .belongSmartIds = { QStringLiteral("avat_c1") },
            .createdAt = Timestamp::fromMillisecondsSinceEpoch(at1730 - 60'000),
            .instance = ActivityInstance({ .checklist = checklist, .name = cardName, .img = image }),
            .reward = ActivityReward(0, 1, 0, 5),
            .status = status,
            .timeSlot = CalendarTimeSlot(std::nullopt, 0, 18 * 3600) });
}

// The first done entries are true and the rest are an explicit false, not an empty optional:
// ticked(1, 3) gives true, false, false.
QList<ActivityInstance::CheckEntry> ticked(int done, int total)
{
    QList<ActivityInstance::CheckEntry> list;
    for (int i = 0; i < total; ++i)
        list.append(
            { QStringLiteral("step %1").arg(i), i < done ? std::optional(true) : std::optional(false) });
    return list;
}

// Avatar ids are bare, such as c1, while activities name their assignees with a prefix, as
// avat_c1. The cards have to match the two forms.
Avatar avatar(const QString& id, const QString& avatarName, UserType type = UserType::CHILD)
{
    return Avatar(id, { .userType = type, .name = avatarName });
}

} // namespace

class TestActivityCards : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedPreferences> clocked_;
    // Qt Test runs all tests on one object, so init() has to empty this list each time.
    QStringList calls_;
    // Held as a member so that the texts stay in force through every test. The "{}" of the
    // checklist text receives either a ratio such as 2/5 or a plain length.
    testing::ScopedLocalisations texts_ { {
        { QStringLiteral("global"), QStringLiteral("complete"), QStringLiteral("Complete") },
        { QStringLiteral("global"), QStringLiteral("undo"), QStringLiteral("Undo") },
        { QStringLiteral("mobile_preview_activity"), QStringLiteral("waiting_for_approval"),
            QStringLiteral("Waiting for approval") },
        { QStringLiteral("child_style_activity_card"), QStringLiteral("checklist"),
            QStringLiteral("Checklist {}") },
    } };

    // Gives the card three actions that do nothing but note their own name and succeed.
    ChildStyleActivityCard::Actions recordingActions()
    {
        const auto record = [this](const QString& what) {
            // A QCoro::Task starts running when called, so the name is noted during the call
            // itself. The body never suspends, which matters because the captures live in the
            // lambda and not in the coroutine; a co_await placed before their use would need the
            // lambda to outlive it.
            return [this, what](const Activity&) -> QCoro::Task<Outcome<void>> {
                calls_ << what;
                co_return Outcome<void>();
            };
        };
        return { .undo = record(QStringLiteral("undo")),
            .complete = record(QStringLiteral("complete")),
            .open = record(QStringLiteral("open")) };
    }

private Q_SLOTS:
    void init()
    {
        clocked_ = std::make_unique<ClockedPreferences>(at1730);
        calls_.clear();
    }

    // One row per status, with the button expected, what it calls, and the marks around it. A null
    // button is written as an empty id, and then text and call are not looked at.
    void childCardOffersTheActionOfItsStatus_data()
    {
        QTest::addColumn<Activity>("shown");
        QTest::addColumn<QString>("buttonId"); // "": no button
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("rejectedMark");
        QTest::addColumn<bool>("dueBadge");
        QTest::newRow("due without checklist") << activity(ActivityStatusEnum::due) << "tid_complete_Dishes"
                                               << "Complete"
                                               << "complete" << false << true;
        // With steps left to tick, the button opens the activity instead of completing it. At 3 of
        // 3 the same button, under the same id, completes it.
        QTest::newRow("checklist 1 of 3 opens")
            << activity(ActivityStatusEnum::in_progress, ticked(1, 3)) << "tid_complete_checklist_Dishes"
            << "1/3 Complete"
            << "open" << false << true;
        QTest::newRow("checklist 3 of 3 completes")
            << activity(ActivityStatusEnum::nearly_done, ticked(3, 3)) << "tid_complete_checklist_Dishes"
            << "3/3 Complete"
            << "complete" << false << true;
        // A rejected activity can be completed again, just like a due one; only the mark is added.
        QTest::newRow("rejected") << activity(ActivityStatusEnum::rejected) << "tid_complete_Dishes"
                                  << "Complete"
                                  << "complete" << true << true;
        // While approval is pending, the one action is to take the completion back, and the due
        // badge is gone.
        QTest::newRow("approval required")
            << activity(ActivityStatusEnum::approval_required) << "tid_undo_Dishes"
            << "Undo"
            << "undo" << false << false;
        QTest::newRow("approved") << activity(ActivityStatusEnum::approved) << ""
                                  << ""
                                  << "" << false << false;
        // Done and approved both have no button, but done keeps its due badge.
        QTest::newRow("done") << activity(ActivityStatusEnum::done) << ""
                              << ""
                              << "" << false << true;
    }
    void childCardOffersTheActionOfItsStatus()
    {
        QFETCH(Activity, shown);
        QFETCH(QString, buttonId);
        QFETCH(QString, buttonText);
        QFETCH(QString, call);
        QFETCH(bool, rejectedMark);
        QFETCH(bool, dueBadge);
        testing::WidgetTestWindow window;
        // The window's page is the parent and frees the card when the window goes out of scope.
        auto* card = new ChildStyleActivityCard(shown, recordingActions(), clocked_->time, window.page());
        card->resize(300, 300);
        card->show();
        QCOMPARE(card->findChild<QWidget*>(QStringLiteral("rejected_mark")) != nullptr, rejectedMark);
        QCOMPARE(card->dueBadge() != nullptr, dueBadge);
        // The picture turns grey exactly when the activity counts as complete.
        QCOMPARE(card->picture()->params().grey, shown.isComplete());
        // Statuses without an action end here, since the checks below dereference the button.
        if (buttonId.isEmpty()) {
            QVERIFY(!card->actionButton());
            return;
        }
        ProgressButton* button = card->actionButton();
        QCOMPARE(button->objectName(), buttonId);
        QCOMPARE(button->label()->text(), buttonText);
        testing::WidgetTestWindow::click(button);
        // Comparing the whole list also catches a click that runs a second action.
        QTRY_COMPARE(calls_, QStringList { call });
    }

    void awaitingApprovalTurnsTheClockAndApprovedShowsTheTick()
    {
        // The actions are left empty because nothing is clicked in this test.
        ChildStyleActivityCard waiting(activity(ActivityStatusEnum::approval_required), {}, clocked_->time);
        auto* clock = waiting.findChild<TurningGlyph*>(QStringLiteral("waiting_clock"));
        QVERIFY(clock);
        QCOMPARE(clock->toolTip(), QStringLiteral("Waiting for approval"));
        ChildStyleActivityCard approved(activity(ActivityStatusEnum::approved), {}, clocked_->time);
        QVERIFY(approved.findChild<QWidget*>(QStringLiteral("approved_tick")));
        // On the child's card an approved reward turns grey; on the general card it keeps its
        // colour.
        QVERIFY(approved.rewards()->isGrey());
    }

    void tappingThePictureOpens()
    {
        testing::WidgetTestWindow window;
        auto* card = new ChildStyleActivityCard(
            activity(ActivityStatusEnum::due), recordingActions(), clocked_->time, window.page());
        card->resize(300, 300);
        card->show();
        // The picture opens the activity even where the button would complete it, as it does for
        // this due one.
        testing::WidgetTestWindow::click(window.find(QStringLiteral("tid_activity_image_Dishes")));
        QTRY_COMPARE(calls_, QStringList { QStringLiteral("open") });
    }

    // No image and an empty name both end at the placeholder. A packaged name is resolved locally,
    // and an address ends as network or broken, depending on the answer.
    void pictureFollowsItsName_data()
    {
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << std::optional<QString>() << int(ActivityPicture::Shown::placeholder);
        QTest::newRow("empty") << std::optional(QString()) << int(ActivityPicture::Shown::placeholder);
        QTest::newRow("built in") << std::optional(QStringLiteral("avatars/_CAU_007.png"))
                                  << int(ActivityPicture::Shown::packaged);
        QTest::newRow("address that loads") << std::optional(QStringLiteral("https://pics.test/ok.png"))
                                            << int(ActivityPicture::Shown::network);
        QTest::newRow("address that fails") << std::optional(QStringLiteral("https://pics.test/gone.png"))
                                            << int(ActivityPicture::Shown::broken);
    }
    void pictureFollowsItsName()
    {
        QFETCH(std::optional<QString>, image);
        QFETCH(int, shown);
        FakeNetworkImageSource source;
        // Only this address has an answer, so gone.png fails and the picture must end up broken.
        source.answer(QStringLiteral("https://pics.test/ok.png"), Qt::red);
        // Answers are held back so that the loading state can be observed; without the hold it
        // might already have passed. The source is set up before the picture because loading
        // begins in the picture's constructor.
        source.hold = true;
        ActivityPicture picture({ .image = image });
        const bool network = image && image->startsWith(QStringLiteral("https"));
        if (network)
            QCOMPARE(picture.shown(), ActivityPicture::Shown::loading);
        source.release();
        QTRY_COMPARE(int(picture.shown()), shown);
        // The source may be asked for addresses only. A request for a packaged or missing image
        // would fail here.
        QCOMPARE(source.wasAsked(image.value_or(QString())), network);
    }

    // The first assignee is shown by name and the rest only as a number, so three assignees give
    // "+2 other".
    void generalCardMarksWhoMadeItAndWhoDoesIt_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QStringList>("assigned");
        QTest::addColumn<bool>("byChild");
        QTest::addColumn<QString>("others"); // "": none
        QTest::newRow("made by a child, one assignee") << "c1" << QStringList { "avat_c1" } << true << "";
        QTest::newRow("made by a parent, three assignees")
            << "p1" << QStringList { "avat_c1", "avat_c2", "avat_c3" } << false << "+2 other";
    }
    void generalCardMarksWhoMadeItAndWhoDoesIt()
    {
        QFETCH(QString, creator);
        QFETCH(QStringList, assigned);
        QFETCH(bool, byChild);
        QFETCH(QString, others);
        // The creator's user type decides the child mark: p1 is an account manager, and the other
        // three are children by default.
        const QList<Avatar> family { avatar(QStringLiteral("p1"), QStringLiteral("Dad"),
                                         UserType::ACCOUNT_MANAGER),
            avatar(QStringLiteral("c1"), QStringLiteral("Mia")),
            avatar(QStringLiteral("c2"), QStringLiteral("Leo")),
            avatar(QStringLiteral("c3"), QStringLiteral("Ada")) };
        const Activity base = activity(ActivityStatusEnum::due, ticked(2, 5));
        // Fields not listed keep the values of base, so the checklist of 2 ticked steps out of 5
        // is still there for the label below.
        const Activity shown = base.copyWith(
            { .id = base.id(), .belongSmartIds = assigned, .createdBy = std::optional(creator) });
        GeneralActivityCard card(family, shown, clocked_->time);
        QCOMPARE(card.isCreatedByChild(), byChild);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("label_created_by_child")) != nullptr, byChild);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tid_activity_avatar_Mia"))->text(),
            QStringLiteral("Mia"));
        auto* more = card.findChild<QLabel*>(QStringLiteral("tid_activity_others_avatars"));
        // An absent label is read as an empty text, which is how the data rows write "no others".
        QCOMPARE(more ? more->text() : QString(), others);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tid_checklist_Dishes"))->text(),
            QStringLiteral("Checklist 2/5"));
        QVERIFY(card.dueBadge());
        // The activity names no parent schedule and has no calendars, so nothing marks it as
        // scheduled.
        QVERIFY(!card.scheduleMark());
    }

    // The activity does name a creator and an assignee, but the family list is empty. Ids that
    // cannot be resolved leave both marks out; in particular, an unknown creator does not count as
    // a child.
    void generalCardWithoutAvatarsShowsNoAssigneeLineNorLabel()
    {
        const Activity shown
            = activity(ActivityStatusEnum::due)
                  .copyWith({ .id = QStringLiteral("a1"), .createdBy = std::optional(QStringLiteral("c1")) });
        GeneralActivityCard card({}, shown, clocked_->time);
        QVERIFY(!card.isCreatedByChild());
        QVERIFY(!card.findChild<QLabel*>(QStringLiteral("tid_activity_avatar_Mia")));
    }

    void generalCardScheduleMarkAndNoBadgeForApprovedOrScheduleDocument()
    {
        const Activity base = activity(ActivityStatusEnum::due);
        // An activity that came from a schedule carries the mark and is still due at its own time.
        GeneralActivityCard fromSchedule({},
            base.copyWith({ .id = base.id(), .parentScheduleId = std::optional(QStringLiteral("s1")) }),
            clocked_->time);
        QVERIFY(fromSchedule.scheduleMark());
        QVERIFY(fromSchedule.dueBadge());
        // A calendar makes the activity the schedule itself. It has the mark too, but no badge,
        // and a single default calendar is enough to trigger this.
        GeneralActivityCard scheduleDocument({},
            base.copyWith(
                { .id = base.id(), .calendars = QList<Calendar> { Calendar(Calendar::Fields {}) } }),
            clocked_->time);
        QVERIFY(scheduleDocument.scheduleMark());
        QVERIFY(!scheduleDocument.dueBadge());
        GeneralActivityCard approved({}, activity(ActivityStatusEnum::approved), clocked_->time);
        QVERIFY(!approved.dueBadge());
        QVERIFY(approved.findChild<QWidget*>(QStringLiteral("approved_mark")));
        // Differs on purpose from the child card, where the reward of an approved activity is
        // grey.
        QVERIFY(!approved.rewards()->isGrey());
        GeneralActivityCard waiting({}, activity(ActivityStatusEnum::approval_required), clocked_->time);
        // Waiting for approval is shown here by a dimmed picture.
        QVERIFY(waiting.picture()->params().dimmed);
    }

    // A name a parent typed reads as typed on every card, markup, "&" and quotes kept.
    void namesShowAsTypedOnEveryCard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        const QStringList cards { "child", "general", "template", "child template" };
        const QStringList names { QStringLiteral("<b>Kim</b> & \"Jo\""),
            QStringLiteral("**Walk** the _dog_ &amp; [cat](x)") };
        for (const QString& card : cards) {
            // Four cards times two names make eight rows, tagged like "general, name 1". The first
            // name holds HTML and the second holds Markdown and an entity, so a card that
            // interprets either would change the text.
            for (int i = 0; i < names.size(); ++i)
                QTest::addRow("%s, name %d", qPrintable(card), i) << card << names.at(i);
        }
    }
    void namesShowAsTypedOnEveryCard()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        testing::WidgetTestWindow window;
        Activity::Fields fields = activity(ActivityStatusEnum::due).fields();
        // The whole instance is replaced, not just its name, so this activity has no checklist or
        // image.
        fields.instance = ActivityInstance({ .name = name });
        const Activity named(QStringLiteral("a1"), fields);
        QWidget* shown = nullptr;
        // The general template card takes an ActivityTemplate and gets the name through
        // templateInstance. The other three cards take the activity itself.
        if (card == QLatin1String("child"))
            shown = new ChildStyleActivityCard(named, recordingActions(), clocked_->time, window.page());
        else if (card == QLatin1String("general"))
            shown = new GeneralActivityCard({}, named, clocked_->time, nullptr, nullptr, window.page());
        else if (card == QLatin1String("template"))
            shown = new GeneralTemplateCard({},
                ActivityTemplate(
                    QStringLiteral("t1"), { .templateInstance = ActivityInstance({ .name = name }) }),
                nullptr, clocked_->time, window.page());
        else
            shown = new ChildStyleActivityTemplateCard(named, {}, 100, clocked_->time, window.page());
        shown->resize(400, 300);
        shown->show();
        QStringList texts;
        // A card may hold several such lines, so all are collected and one must equal the typed
        // name. On failure the message lists what was shown instead.
        for (const MarkdownOneLine* line : shown->findChildren<MarkdownOneLine*>())
            texts.append(line->shownText());
        QVERIFY2(texts.contains(name), qPrintable(texts.join(QStringLiteral(" | "))));
    }

    void templateCardShowsOnlyItsRewardAndChecklistLength()
    {
        const ActivityTemplate entry(QStringLiteral("t1"),
            { .linkedSmartIds = { QStringLiteral("avat_c1") },
                .reward = ActivityReward(0, 2, 0, 0),
                .templateInstance = ActivityInstance({ .checklist = ticked(0, 3), .name = cardName }) });
        GeneralTemplateCard card(
            { avatar(QStringLiteral("c1"), QStringLiteral("Mia")) }, entry, nullptr, clocked_->time);
        // The only amount that is not zero is the 2, which appears under gems. The zero for tokens
        // is shown as a dash, not as "0".
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tid_tokens_"))->text(), QStringLiteral("\u2014"));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tid_gems_"))->text(), QStringLiteral("2"));
        // A template has no progress, so the label gives the number of steps, 3, where an
        // activity's card would show a ratio such as 0/3.
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tid_checklist_Dishes"))->text(),
            QStringLiteral("Checklist 3"));
        QVERIFY(card.findChild<QLabel*>(QStringLiteral("tid_activity_avatar_Mia")));
    }
};

// The tests build QWidget objects, which need the application object that this macro creates
// first.
QTEST_MAIN(TestActivityCards)
#include "test_activity_cards.moc"

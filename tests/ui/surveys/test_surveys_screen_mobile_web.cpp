/*
 * Covers the surveys page from the parsing of a survey's text to the records left in the store.
 * Data-driven tests check the parsing and the percentages on plain values; the others put surveys
 * and answers into the rig, open the page as a family member or as staff, and click its widgets.
 * Results arrive later, so the tests wait for a state or for the written signal before they look
 * at toasts and stored documents. Whoever is to use the page is chosen before open(), and records
 * that belong to the starting state are put there first.
 */
#include "cloud/fault_injector.h"
#include "hub/hub_streams.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/surveys/survey_results.h"
#include "ui/surveys/surveys_screen_mobile_web.h"
#include "widgets/fields/input_field.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"
#include "widgets/theme/kit_palette.h"

#include <QLineEdit>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// A survey text of the shipped English ("surveys::feature_priority") has three options.
const QString priority = QStringLiteral("surveys::feature_priority");

// Sets the option alone, which is what the counting of answers looks at.
SurveyVote answer(qint64 option)
{
    return SurveyVote(SurveyVote::Fields { .optionIndex = option });
}

} // namespace

// The surveys page: what a family is offered and answers, and staff's table and results.
class TestSurveysScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<SharedBoardsRig> rig_;
    // Owned by the test and deleted before the rig, whose surveys object it was built on.
    SurveysScreenMobileWeb* screen_ = nullptr;

    template <class T = QWidget> T* find(const QString& name)
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    void tap(const QString& id)
    {
        // A missing control fails with its id in the message, so the log tells which tap went
        // wrong.
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    void open()
    {
        screen_ = new SurveysScreenMobileWeb(*rig_->surveys);
        rig_->show(screen_, 900);
        // Waits for the list of surveys but not for the answers, so a test that depends on answers
        // has to wait for them itself.
        QVERIFY(rig_->screens.settle([this] { return screen_->surveys().has_value(); }));
        WidgetTestWindow::settle();
    }
    // Applies the page's own rule to the surveys and votes it holds now, without looking at
    // widgets. The list of surveys is dereferenced, so open() must have succeeded first.
    QStringList offeredIds() const
    {
        QStringList ids;
        for (const Survey& survey : SurveysScreenMobileWeb::offered(*screen_->surveys(), screen_->votes()))
            ids.append(survey.id());
        return ids;
    }
    // Times come from the rig's clock, so the ages given to surveys do not depend on the real
    // time.
    qint64 now() const { return rig_->screens.clock().nowMs(); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SharedBoardsRig>();
        rig_->screens.pinEnglish();
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    void optionsAndBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("question and dashes") << "Which?\n- One\n- Two"
                                             << "Which?" << QStringList { "One", "Two" };
        // Spaces and tabs may stand before and after the marker, and the option and the body come
        // out trimmed.
        QTest::newRow("stars, blanks and indents") << "  Pick one  \n  *   First  \n-\tSecond\n"
                                                   << "Pick one" << QStringList { "First", "Second" };
        // The blank after the dash makes an option: "-no" stays in the body, "- yes" does not.
        QTest::newRow("a dash without a blank is text") << "Q\n-no\n- yes"
                                                        << "Q\n-no" << QStringList { "yes" };
        // A marker with nothing but blanks behind it gives no option, yet its line stays in the
        // body, trimmed to "-".
        QTest::newRow("an empty option is dropped") << "Q\n-  \n- a"
                                                    << "Q\n-" << QStringList { "a" };
        QTest::newRow("no options") << "Just a question"
                                    << "Just a question" << QStringList {};
    }
    void optionsAndBody()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QFETCH(QStringList, options);
        QCOMPARE(Survey::bodyOf(text), body);
        QCOMPARE(Survey::optionsOf(text), options);
    }

    void percentages_data()
    {
        QTest::addColumn<QList<qint64>>("answers");
        QTest::addColumn<int>("options");
        QTest::addColumn<QList<int>>("shares");
        // Shares are rounded one by one and need not add up to 100: three times 1/3 gives 99.
        QTest::newRow("one each of three") << QList<qint64> { 0, 1, 2 } << 3 << QList<int> { 33, 33, 33 };
        QTest::newRow("two of three") << QList<qint64> { 1, 1, 0 } << 2 << QList<int> { 33, 67 };
        // Halves round up: 1/8 is 12.5 and gives 13, 7/8 is 87.5 and gives 88.
        QTest::newRow("one of eight rounds up")
            << QList<qint64> { 0, 1, 1, 1, 1, 1, 1, 1 } << 2 << QList<int> { 13, 88 };
        // With two options the valid indexes are 0 and 1. Answers 5 and -1 fall outside but still
        // enlarge the total, so one vote of four is 25.
        QTest::newRow("beyond the options counts in the total only")
            << QList<qint64> { 0, 5, -1, 1 } << 2 << QList<int> { 25, 25 };
        // A total of zero gives a share of 0 rather than a division by zero.
        QTest::newRow("no answers") << QList<qint64> {} << 2 << QList<int> { 0, 0 };
    }
    void percentages()
    {
        QFETCH(QList<qint64>, answers);
        QFETCH(int, options);
        QFETCH(QList<int>, shares);
        QList<SurveyVote> votes;
        for (qint64 option : answers)
            votes.append(answer(option));
        // One count comes back for each option, in option order; the total passed below is the
        // number of votes, not the sum of these counts.
        const QList<int> counts = SurveyResults::counts(votes, options);
        QList<int> found;
        for (int count : counts)
            found.append(SurveyResults::percentage(count, int(votes.size())));
        QCOMPARE(found, shares);
    }

    // A family is offered what is switched on and not yet answered by its profile, newest
    // first; a switched-off survey stays in staff's table, greyed.
    void whatAFamilyAndStaffSee()
    {
        // The creation times set the expected order. "off" and "done" are newer than both surveys
        // offered, so they would come first if switching off or answering did not remove them.
        rig_->putSurvey(QStringLiteral("old"), priority, true, now() - 2000);
        rig_->putSurvey(QStringLiteral("new"), priority, true, now() - 1000);
        rig_->putSurvey(QStringLiteral("off"), priority, false, now());
        rig_->putSurvey(QStringLiteral("done"), priority, true, now() - 500);
        rig_->putAnswer(QStringLiteral("done"), PinFamily::parent, 1);
        open();
        // Until the answer to "done" has arrived that survey may still look unanswered, so the
        // test waits for the final list.
        QVERIFY(rig_->screens.settle([this] { return offeredIds() == QStringList { "new", "old" }; }));
        QVERIFY(find(QStringLiteral("tid_survey_new")));
        QVERIFY(!find(QStringLiteral("tid_survey_off")));
        // The family's page goes before staff's page opens, since both would be found in the same
        // window.
        delete screen_;

        rig_->asStaff();
        open();
        QVERIFY(rig_->screens.settle([this] {
            // The four rows include the switched-off and the answered survey, which the family was
            // not offered.
            return screen_->table()
                && screen_->table()->state().rows().value_or(QList<Survey> {}).size() == 4;
        }));
        auto* greyed = find<MarkdownText>(QStringLiteral("tid_survey_body_off"));
        QVERIFY(greyed && greyed->label());
        QCOMPARE(
            greyed->label()->palette().color(QPalette::WindowText), KitPalette::color(KitPalette::mutedGrey));
        // Results are filled in after the rows, so the total label is awaited before the share is
        // read.
        QVERIFY(rig_->screens.settle([this] {
            auto* total = find(QStringLiteral("tid_survey_results_done"));
            return total && total->findChild<QLabel*>(QStringLiteral("tid_survey_total"));
        }));
        // The one answer chose option 1, so that option holds 1 of 1 votes.
        QCOMPARE(find(QStringLiteral("tid_survey_results_done"))
                     ->findChild<QLabel*>(QStringLiteral("tid_survey_share_1"))
                     ->text(),
            QStringLiteral("100% (1 votes)"));
    }

    // The offer follows the selected profile: another profile's answers replace the first's.
    void anotherProfileBringsItsOwnAnswers()
    {
        rig_->putSurvey(QStringLiteral("s1"), priority, true, now());
        rig_->putAnswer(QStringLiteral("s1"), PinFamily::parent, 0);
        open();
        // The parent has answered the single survey, which leaves nothing to offer and brings up
        // the empty notice.
        QVERIFY(rig_->screens.settle([this] { return offeredIds().isEmpty(); }));
        QVERIFY(find(QStringLiteral("tid_no_surveys")));
        rig_->screens.pins.selectOnPc(PinFamily::kidUser, PinFamily::kid);
        // First the page has to notice the new profile, then the child's own answers, of which
        // there are none, put s1 back on offer.
        QVERIFY(rig_->screens.settle(
            [this] { return screen_->avatarId() == std::optional<QString>(PinFamily::kid); }));
        QVERIFY(rig_->screens.settle([this] { return offeredIds() == QStringList { "s1" }; }));
    }

    // Thanks only for an answer written; the first answer stands.
    void answering()
    {
        rig_->putSurvey(QStringLiteral("s1"), priority, true, now());
        open();
        // The signal comes once per attempt, whether the answer was written, turned down or
        // failed. Its count therefore tells when an attempt has ended, and the toast tells how.
        QSignalSpy written(screen_, &SurveysScreenMobileWeb::written);
        tap(QStringLiteral("survey_option_2"));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        QCOMPARE(rig_->screens.toasts.shown, QStringList { "SUCCESS Thank you for your time!" });
        // The number at the end of the widget's name is the zero-based index that gets stored.
        QCOMPARE(rig_->answersOf(QStringLiteral("s1")).value(PinFamily::parent).value("optionIndex"),
            DocumentValue(2));
        QVERIFY(rig_->screens.settle([this] { return offeredIds().isEmpty(); }));

        // A second answer of the same profile (from a screen that had not caught up) writes nothing.
        screen_->vote(
            Survey(Survey::Fields { .id = QStringLiteral("s1"), .mapKey = priority, .enabled = true }), 0);
        QVERIFY(rig_->screens.settle([&] { return written.size() == 2; }));
        QCOMPARE(rig_->screens.toasts.shown.last(), QStringLiteral("WARNING Your answer was not recorded."));
        // The stored option is still 2, so the later choice of 0 has not replaced it.
        QCOMPARE(rig_->answersOf(QStringLiteral("s1")).value(PinFamily::parent).value("optionIndex"),
            DocumentValue(2));

        // A refused write is an error, not thanks.
        rig_->putSurvey(QStringLiteral("s2"), priority, true, now());
        // Armed after the survey is stored and limited to the votes collection, so the failure
        // meets the answer itself.
        rig_->screens.faults().failNext(
            FaultInjector::Operation::Write, QStringLiteral("survey_votes"), QStringLiteral("unavailable"));
        screen_->vote(
            Survey(Survey::Fields { .id = QStringLiteral("s2"), .mapKey = priority, .enabled = true }), 0);
        QVERIFY(rig_->screens.settle([&] { return written.size() == 3; }));
        QVERIFY(rig_->screens.toasts.shown.last().startsWith(QStringLiteral("ERROR")));
        // An answer that failed leaves no record behind.
        QVERIFY(rig_->answersOf(QStringLiteral("s2")).isEmpty());
    }

    // Staff add a survey with the editor: the creator is the selected user's address.
    void staffAddEditAndDelete()
    {
        rig_->asStaff();
        rig_->putSurvey(QStringLiteral("s1"), QStringLiteral("surveys::old"), false, now() - 1000);
        // Two answers from different profiles, kept until the end to show that deletion removes
        // more than one.
        rig_->putAnswer(QStringLiteral("s1"), PinFamily::kid, 0);
        rig_->putAnswer(QStringLiteral("s1"), PinFamily::parent, 1);
        open();
        QVERIFY(rig_->screens.settle([this] { return screen_->table() != nullptr; }));
        QSignalSpy written(screen_, &SurveysScreenMobileWeb::written);

        tap(QStringLiteral("surveys::add_survey"));
        auto* key = find<InputField>(QStringLiteral("super_admin::localisation_name"));
        QVERIFY(key);
        // The blanks around the key are typed on purpose; the stored key is expected without them.
        QTest::keyClicks(key->lineEdit(), QStringLiteral(" ") + priority + QStringLiteral(" "));
        tap(QStringLiteral("survey_dialog_submit"));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        const QList<DocumentSnapshot> all = rig_->screens.pins.hub.store.readAll(QStringLiteral("surveys"));
        QCOMPARE(all.size(), qsizetype(2));
        // The new survey's id is not known beforehand, so it is picked out as the document that is
        // not s1.
        const DocumentSnapshot added = all.first().id() == QStringLiteral("s1") ? all.last() : all.first();
        QCOMPARE(added.data().value("mapKey"), DocumentValue(priority));
        // A survey added without touching the switch starts switched off, so families are not
        // offered it yet.
        QCOMPARE(added.data().value("enabled"), DocumentValue(false));
        QCOMPARE(added.data().value("createdBy"), DocumentValue(PinFamily::parentEmail));

        // Editing writes the key and the switch only.
        QVERIFY(rig_->screens.advanceUntil(
            [this] { return screen_->table()->state().rows().value_or(QList<Survey> {}).size() == 2; }));
        // Copied before the edit. The comparison of the whole map further down then shows that no
        // other field was changed, added or dropped.
        const DocumentMap before = *rig_->survey(QStringLiteral("s1"));
        screen_->editSurvey(Survey::fromDocumentSnapshot(QStringLiteral("s1"), before));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_survey_enabled")) != nullptr; }));
        auto* editKey = find<InputField>(QStringLiteral("super_admin::localisation_name"));
        // The field already holds the old key, which the typing has to replace rather than extend.
        editKey->lineEdit()->selectAll();
        QTest::keyClicks(editKey->lineEdit(), priority);
        // s1 was stored switched off, so one click turns it on.
        WidgetTestWindow::click(find(QStringLiteral("tid_survey_enabled")));
        tap(QStringLiteral("survey_dialog_submit"));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 2; }));
        DocumentMap expected = before;
        expected.insert("mapKey", priority);
        expected.insert("enabled", true);
        QCOMPARE(*rig_->survey(QStringLiteral("s1")), expected);

        // Deleting takes the answers with it.
        screen_->editSurvey(Survey::fromDocumentSnapshot(QStringLiteral("s1"), expected));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_survey_enabled")) != nullptr; }));
        // Deletion takes two steps: this button brings up a question, and the submit button of
        // that dialog confirms it.
        tap(QStringLiteral("bar_right_side_action_Delete"));
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        tap(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->screens.settle([this] { return !rig_->survey(QStringLiteral("s1")); }));
        QVERIFY(rig_->answersOf(QStringLiteral("s1")).isEmpty());
        // The editor closes as well once its survey is gone.
        QVERIFY(rig_->screens.settle([this] { return !find(QStringLiteral("tid_survey_enabled")); }));
    }

    void aFailedSwitchShowsAnError()
    {
        rig_->asStaff();
        rig_->putSurvey(QStringLiteral("s1"), priority, true, now());
        open();
        QVERIFY(
            rig_->screens.settle([this] { return find(QStringLiteral("tid_survey_switch_s1")) != nullptr; }));
        // Armed once the row is on screen, so that the next write to the collection is the one
        // made by the switch.
        rig_->screens.faults().failNext(
            FaultInjector::Operation::Write, QStringLiteral("surveys"), QStringLiteral("unavailable"));
        QSignalSpy written(screen_, &SurveysScreenMobileWeb::written);
        tap(QStringLiteral("tid_survey_switch_s1"));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        QVERIFY(rig_->screens.toasts.shown.last().startsWith(QStringLiteral("ERROR")));
        // The click asked for false; the stored value stays true because the write was refused.
        QCOMPARE(rig_->survey(QStringLiteral("s1"))->value("enabled"), DocumentValue(true));
    }
};

QTEST_MAIN(TestSurveysScreenMobileWeb)
#include "test_surveys_screen_mobile_web.moc"

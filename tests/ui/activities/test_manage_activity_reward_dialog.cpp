/*
 * Opens the reward chooser on an activity, fills it in through its fields, dropdown and switch,
 * and checks the reward it returns or the reason it stays open. open() connects the closing signal
 * to result_ and waits for the token field, whose presence shows that the form has been built.
 * click() does not wait for anything, so the tests follow it with settle() or with a wait on the
 * expected change. The rig brings two saved rewards, a big and a small one, and expected offers
 * are counted from there.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/text_editing_controller.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;

// Gives the displayed text of a key, for comparing error messages. Widgets are found by
// joinedKey() instead.
QString keyText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// An activity whose reward refers to a saved one by id and name. The id need not exist in the hub,
// which is how a deleted reward is imitated.
Activity withSavedReward(const QString& id, const QString& name, double tokens, double gems)
{
    Activity::Fields fields = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")).fields();
    fields.rewardId = id;
    fields.rewardName = name;
    // Gems go second and tokens fourth, the reverse of this helper's own parameter order; the
    // other two amounts stay 0.
    fields.reward = ActivityReward(0, gems, 0, tokens);
    return Activity(QStringLiteral("a1"), fields);
}

} // namespace

// The reward chooser: the saved reward it opens with, choosing and typing, validation, the zero
// reward's question and the reward saved for later.
class TestManageActivityRewardDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    QPointer<ManageActivityRewardDialog> dialog_;
    // Outer empty means the dialog is still open, and outer set with inner empty means it closed
    // without a reward. Tests of refused input therefore check that the outer level is empty.
    std::optional<std::optional<Reward>> result_;

    // asParent chooses the role the rig starts in; a child is not offered the option to save for
    // later. The result is null if the form never appears.
    ManageActivityRewardDialog* open(const Activity& activity, bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        rig_->start(asParent);
        dialog_ = new ManageActivityRewardDialog(*rig_->services, activity);
        connect(dialog_, &ManageActivityRewardDialog::closedWith, this,
            [this](const std::optional<Reward>& reward) { result_ = reward; });
        rig_->show(dialog_, 520);
        if (!rig_->settle([this] { return find(QStringLiteral("token-field")) != nullptr; }))
            return nullptr;
        return dialog_;
    }

    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    InputField* field(const QString& name) const { return rig_->pins.window->find<InputField>(name); }
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }
    // Replaces the field's text by typing.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name)->lineEdit();
        edit->setFocus();
        // Selecting everything and pressing Backspace empties the field first, so typing an empty
        // text leaves it empty, as the "empty" validation row needs. The new text then arrives one
        // key at a time: "999" passes through "9" and "99".
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        testing::WidgetTestWindow::settle();
    }
    // The end of the current turn, after which the dialog has built again.
    static void settle()
    {
        testing::WidgetTestWindow::settle();
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    // The dialog is deleted before the rig whose services it uses, and result_ is emptied so that
    // an earlier outcome cannot end a later test's wait.
    void cleanup()
    {
        delete dialog_;
        result_.reset();
        rig_.reset();
    }

    // The id matches one of the rig's saved rewards, so the dropdown shows its name and the fields
    // its amounts. The save switch is absent because this reward is already saved, and applying
    // returns it with the same id.
    void opensWithTheActivitysSavedReward()
    {
        QVERIFY(open(withSavedReward(Rig::bigReward, QStringLiteral("Big"), 20, 3)));
        QCOMPARE(field(QStringLiteral("token-field"))->text(), QStringLiteral("20"));
        QCOMPARE(field(QStringLiteral("gems-field"))->text(), QStringLiteral("3"));
        QCOMPARE(rig_->pins.window->find<InputDropdownFieldBase>(QStringLiteral("tid_reward_dropdown"))
                     ->testValue(),
            std::optional<QString>(QStringLiteral("Big")));
        QVERIFY(!find(QStringLiteral("tid_save_as_reward_switch")));
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE((*result_)->id(), std::optional<QString>(Rig::bigReward));
    }

    // Fractions are dropped, not rounded: 2.5 tokens show as 2 and 1.9 gems as 1, where rounding
    // would give 2. The activity names no saved reward, so nothing is selected.
    void amountsAreCutToWholeNumbers()
    {
        Activity::Fields fields
            = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 2.5, 1.9).fields();
        QVERIFY(open(Activity(QStringLiteral("a1"), fields)));
        QCOMPARE(field(QStringLiteral("token-field"))->text(), QStringLiteral("2"));
        QCOMPARE(field(QStringLiteral("gems-field"))->text(), QStringLiteral("1"));
        QCOMPARE(dialog_->selectedReward(), std::nullopt);
    }

    void aDeletedSavedRewardIsStillOffered()
    {
        QVERIFY(open(withSavedReward(QStringLiteral("r-gone"), QStringLiteral("Old"), 4, 1)));
        // The rig's two saved rewards plus the one that only the activity still knows, which is
        // added at the end.
        QCOMPARE(dialog_->offered()->size(), 3);
        QCOMPARE(dialog_->offered()->last().id(), std::optional<QString>(QStringLiteral("r-gone")));
    }

    // A choice is tied to being left alone, not to its amounts: once a number is changed, typing
    // the old one again does not bring the choice back.
    void typingAnotherNumberClearsTheChoiceForGood()
    {
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 1, 1)));
        auto* dropdown
            = rig_->pins.window->find<InputDropdownFieldBase>(QStringLiteral("tid_reward_dropdown"));
        // Entry 1 is the rig's small reward. Its 5 tokens and 0 gems replace the 1 and 1 that came
        // from the activity.
        dropdown->choose(1);
        settle();
        QCOMPARE(dialog_->selectedReward()->id(), std::optional<QString>(Rig::smallReward));
        QCOMPARE(field(QStringLiteral("token-field"))->text(), QStringLiteral("5"));
        QCOMPARE(field(QStringLiteral("gems-field"))->text(), QStringLiteral("0"));
        QVERIFY(!find(QStringLiteral("tid_save_as_reward_switch")));
        type(QStringLiteral("token-field"), QStringLiteral("6"));
        settle();
        QCOMPARE(dialog_->selectedReward(), std::nullopt);
        QVERIFY(find(QStringLiteral("tid_save_as_reward_switch")));
        // The amounts equal the small reward's again, yet the selection stays empty, and the
        // applied reward carries 5 tokens without an id.
        type(QStringLiteral("token-field"), QStringLiteral("5"));
        settle();
        QCOMPARE(dialog_->selectedReward(), std::nullopt);
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE((*result_)->id(), std::nullopt);
        QCOMPARE((*result_)->tokens(), 5);
    }

    void amountsAreValidatedOnThePrimaryButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        // An empty message marks the rows whose input is accepted; the test below branches on it.
        const QString none;
        QTest::newRow("empty") << ""
                               << "" << keyText("app_constants", "error_message_required");
        QTest::newRow("a lone minus")
            << "-"
            << "-" << StringExtensions::inject(keyText("global", "error_max_limit"), qint64(999));
        QTest::newRow("1000") << "1000"
                              << "1000"
                              << StringExtensions::inject(keyText("global", "error_max_limit"), qint64(999));
        // The limits themselves are allowed: 999 and -999 pass, while 1000 and -1000 are refused.
        QTest::newRow("999") << "999"
                             << "999" << none;
        QTest::newRow("-999") << "-999"
                              << "-999" << none;
        // What is typed stays as typed and is refused with its message, never read as another
        // number: cut to "-100", "-5" or "12", or with its point dropped ("2.5" as 25).
        QTest::newRow("-1000 is refused, not cut")
            << "-1000"
            << "-1000" << StringExtensions::inject(keyText("global", "error_min_limit"), qint64(-999));
        // A text that does not read as a number fails the maximum, as a lone minus does.
        QTest::newRow("letters are refused")
            << "1a2"
            << "1a2" << StringExtensions::inject(keyText("global", "error_max_limit"), qint64(999));
        QTest::newRow("letters after a number")
            << "-5abc"
            << "-5abc" << StringExtensions::inject(keyText("global", "error_max_limit"), qint64(999));
        // This reads as a number within the limits, so it gets the message about whole numbers and
        // not the maximum one that unreadable texts receive.
        QTest::newRow("a decimal point") << "2.5"
                                         << "2.5" << keyText("app_constants", "error_message_integer");
    }
    // Each row changes only the tokens and leaves the gem amount at 1, so the accepted rows are
    // never a zero reward and no question comes between the button and the result.
    void amountsAreValidatedOnThePrimaryButton()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 1, 1)));
        type(QStringLiteral("token-field"), typed);
        // QTEST compares with the "shown" column of the current row, so that column needs no
        // QFETCH.
        QTEST(field(QStringLiteral("token-field"))->text(), "shown");
        // Nothing is checked before the button.
        QCOMPARE(field(QStringLiteral("token-field"))->shownError(), std::nullopt);
        click(QStringLiteral("global::apply"));
        settle();
        if (error.isEmpty()) {
            QVERIFY(rig_->settle([this] { return result_.has_value(); }));
            QVERIFY(*result_);
        } else {
            // A refused amount shows its message on the field and leaves the dialog open, so there
            // is no result at all.
            QCOMPARE(field(QStringLiteral("token-field"))->shownError(), std::optional<QString>(error));
            QVERIFY(!result_);
        }
    }

    // With 0 tokens and 0 gems, applying opens a question instead of closing. Declining it returns
    // to the form with nothing reported, and applying again asks once more. Only the confirmation
    // closes the dialog, and the reward keeps its saved id.
    void aZeroRewardAsksFirst()
    {
        // Even a saved reward of nothing asks.
        QVERIFY(open(withSavedReward(QStringLiteral("r-none"), QStringLiteral("None"), 0, 0)));
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_dialog_cancel")) != nullptr; }));
        click(QStringLiteral("tid_dialog_cancel"));
        settle();
        QVERIFY(!result_);
        QVERIFY(find(QStringLiteral("token-field")));
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        click(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE((*result_)->id(), std::optional<QString>(QStringLiteral("r-none")));
    }

    // Turning the switch on adds a name field and makes the primary button "global::save" in place
    // of "global::apply". Saving then both returns the reward and stores it among the account's
    // rewards.
    void savedForLaterUnderANewId()
    {
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 1, 1)));
        click(QStringLiteral("tid_save_as_reward_switch"));
        settle();
        const QString name
            = LocKey(QStringLiteral("manage_rewards_view"), QStringLiteral("reward_name_label")).joinedKey();
        QVERIFY(field(name));
        // The name is required while saving for later.
        click(QStringLiteral("global::save"));
        settle();
        QCOMPARE(field(name)->shownError(),
            std::optional<QString>(keyText("app_constants", "error_message_name_reward")));
        type(name, QStringLiteral("Chores"));
        type(QStringLiteral("token-field"), QStringLiteral("7"));
        click(QStringLiteral("global::save"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        const Reward reward = **result_;
        QVERIFY(reward.id());
        QCOMPARE(reward.id()->size(), 36);
        // Index 14 of a UUID's text is its version digit, and '4' marks the random kind, unlike
        // the time-based id a blank activity gets as its template reference.
        QCOMPARE(reward.id()->at(14), QLatin1Char('4'));
        const std::optional<DocumentMap> stored
            = rig_->pins.hub.store.read(Rig::accountPath(QStringLiteral("rewards")), *reward.id());
        QVERIFY(stored);
        // The whole document is compared, so an extra or missing entry fails too. The tokens are
        // the 7 typed here and the gems the 1 the activity came with, both stored as integers. The
        // id serves as the document's key and is not among its entries.
        QCOMPARE(*stored,
            (DocumentMap { { QStringLiteral("gems"), qint64(1) },
                { QStringLiteral("name"), QStringLiteral("Chores") }, { QStringLiteral("tokens"), qint64(7) },
                { QStringLiteral("localizedName"), QString() } }));
    }

    // A rejected write must cost the user nothing: an error toast appears, no result is reported,
    // the amount is still in its field and the switch stays on, so saving can be tried again.
    void aFailedSaveKeepsTheDialogOpen()
    {
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 1, 1)));
        click(QStringLiteral("tid_save_as_reward_switch"));
        settle();
        type(LocKey(QStringLiteral("manage_rewards_view"), QStringLiteral("reward_name_label")).joinedKey(),
            QStringLiteral("Chores"));
        // Only the next write to the account's rewards is made to fail, so the fault is set up
        // just before the click that causes that write.
        rig_->faults().failNext(FaultInjector::Operation::Write, Rig::accountPath(QStringLiteral("rewards")),
            QStringLiteral("unavailable"));
        click(QStringLiteral("global::save"));
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!result_);
        QCOMPARE(field(QStringLiteral("token-field"))->text(), QStringLiteral("1"));
        QVERIFY(dialog_->saveForLater());
    }

    // Without the switch a child can only apply the amounts to this activity, and the returned
    // reward has no id because nothing was saved.
    void aChildCannotSaveForLater()
    {
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 1, 1), false));
        QVERIFY(!find(QStringLiteral("tid_save_as_reward_switch")));
        click(QStringLiteral("global::apply"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE((*result_)->id(), std::nullopt);
    }

    // The dialog is built by hand so that the listener count can be read before it exists. One
    // listener is added while it is open and must be gone after the delete.
    void closingRemovesItsListener()
    {
        rig_ = std::make_unique<Rig>();
        rig_->start();
        const HubStreams& streams = rig_->hub().streams();
        const int before = streams.listOfRewards.listenerCount();
        dialog_ = new ManageActivityRewardDialog(
            *rig_->services, Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")));
        rig_->show(dialog_, 520);
        QVERIFY(rig_->settle([&] { return streams.listOfRewards.listenerCount() == before + 1; }));
        delete dialog_;
        QCOMPARE(streams.listOfRewards.listenerCount(), before);
        QCOMPARE(streams.listOfRewards.oneTimeListenerCount(), 0);
        // A later delivery touches nothing.
        rig_->putReward(QStringLiteral("r-new"), QStringLiteral("New"), 1, 1);
        // Two rewards from the rig and the new one make three. Waiting for them proves that the
        // stream did deliver after the dialog had been destroyed.
        QVERIFY(rig_->settle([&] { return streams.listOfRewards.currentValue()->size() == 3; }));
    }
};

QTEST_MAIN(TestManageActivityRewardDialog)
#include "test_manage_activity_reward_dialog.moc"

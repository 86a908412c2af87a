/*
 * Shows the rewards screen over a store seeded with two rewards, then checks the table's rows and
 * the effect of its editor on the store. init() seeds the store before open() builds the screen,
 * and open() waits for the first rows. Editing goes through the visible widgets: a press brings up
 * the editor, typing fills it, and its disappearance tells that the save is over. The tests then
 * read the stored rewards directly and, after an addition, wait for the table to follow.
 */
#include "support/ui/bonuses_and_rewards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/bonuses_and_rewards/reward_dialog.h"
#include "ui/bonuses_and_rewards/rewards_screen_mobile_web.h"
#include "widgets/fields/input_field.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The rewards section: what its rows show and what its editor's save writes.
class TestRewardsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<BonusesAndRewardsRig> rig_;
    RewardsScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // The table's rows are an optional that stays empty until the first load, so tests may read
    // them once this wait is over.
    void open()
    {
        screen_ = new RewardsScreenMobileWeb(*rig_->services);
        rig_->screen.show(screen_, 1200);
        QVERIFY(rig_->settle([this] { return screen_->table()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    // Keeps the order of the table's state, so it can check sorting. Rows not loaded yet give an
    // empty list.
    QStringList shownNames()
    {
        QStringList names;
        for (const Reward& reward : screen_->table()->state().rows().value_or(QList<Reward> {}))
            names.append(reward.displayName());
        return names;
    }
    QString cellText(const QString& id)
    {
        auto* label = find<QLabel>(id);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Looks the editor up anew on each call and gives null when there is none, so tests can wait
    // for it both to appear and to go.
    RewardDialog* editor() { return find<RewardDialog>(QStringLiteral("RewardDialog")); }
    void press(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    void typeInto(InputField* field, const QString& keys)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), keys);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<BonusesAndRewardsRig>();
        rig_->screen.pinEnglish();
        rig_->putReward(BonusesAndRewardsRig::reward(QStringLiteral("r1"), QStringLiteral("Pizza"), 5, -2));
        // This reward has no name of its own but a text key, from which the shown name "Add a
        // reward" comes. The second argument is the gems and the fourth the tokens.
        rig_->putReward(
            Reward(QStringLiteral("r2"), 1, QString(), 1, QStringLiteral("page_rewards::add_a_reward")));
    }
    void cleanup()
    {
        screen_ = nullptr;
        rig_.reset();
    }

    // Plain amounts, a negative one with its sign; sorted by the shown name.
    void rowsShowAmountsSortedByName()
    {
        open();
        // The rewards were stored with Pizza first, so this order comes from sorting, and by the
        // localised name, as the stored one is empty.
        QCOMPARE(shownNames(), (QStringList { "Add a reward", "Pizza" }));
        QCOMPARE(cellText(QStringLiteral("tid_token_Pizza")), QStringLiteral("5"));
        QCOMPARE(cellText(QStringLiteral("tid_gems_Pizza")), QStringLiteral("-2"));
    }

    // A new reward is added with its four fields; an edit updates the stored one.
    void addAndEditWriteTheReward()
    {
        open();
        press(QStringLiteral("page_rewards::add_a_reward"));
        QVERIFY(rig_->settle([this] { return editor() != nullptr; }));
        editor()->nameField()->setText(QStringLiteral("Cinema"));
        typeInto(editor()->tokensField(), QStringLiteral("20"));
        typeInto(editor()->gemsField(), QStringLiteral("3"));
        press(QStringLiteral("global::save"));
        // The editor closes once its save has gone through, so the store is read after this wait.
        QVERIFY(rig_->settle([this] { return editor() == nullptr; }));
        QList<Reward> stored = rig_->storedRewards();
        // Two rewards from init() and the new one.
        QCOMPARE(stored.size(), qsizetype(3));
        std::optional<Reward> added;
        for (const Reward& reward : stored) {
            if (reward.name() == QLatin1String("Cinema"))
                added = reward;
        }
        QVERIFY(added);
        // Compares what would be sent, against a reward without an id, as the test cannot know the
        // id of the added one.
        QCOMPARE(added->forRequest(), Reward(std::nullopt, 3, QStringLiteral("Cinema"), 20).forRequest());

        // The row is clicked after the table has taken in the new reward, so that update cannot
        // fall between finding the row and clicking it.
        QVERIFY(rig_->settle([this] { return shownNames().contains(QStringLiteral("Cinema")); }));
        WidgetTestWindow::settle();
        WidgetTestWindow::click(find(QStringLiteral("tid_reward_name_Pizza")));
        QVERIFY(rig_->settle([this] { return editor() != nullptr; }));
        // Selected text is replaced by the first key. Without this the 8 would join the 5 already
        // in the field.
        editor()->tokensField()->lineEdit()->selectAll();
        typeInto(editor()->tokensField(), QStringLiteral("8"));
        press(QStringLiteral("global::save"));
        QVERIFY(rig_->settle([this] { return editor() == nullptr; }));
        for (const Reward& reward : rig_->storedRewards()) {
            if (reward.id() == QStringLiteral("r1")) {
                QCOMPARE(reward.tokens(), qint64(8));
                // The gems were not touched in the editor and must survive the edit with their
                // sign.
                QCOMPARE(reward.gems(), qint64(-2));
            }
        }
    }
};

QTEST_MAIN(TestRewardsScreenMobileWeb)
#include "test_rewards_screen_mobile_web.moc"

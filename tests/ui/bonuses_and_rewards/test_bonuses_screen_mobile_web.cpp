/*
 * Drives BonusesScreenMobileWeb over a store that init() seeds with three bonuses, and checks both
 * ends: the rows and cell texts on screen, and the bonuses in the rig's store after the editor is
 * saved or cancelled. Each test calls open() first, which waits for the table to have rows, then
 * clicks and types as a user would. The editor opens and closes with a delay, so tests poll
 * editor() for a dialog or for null before they go on.
 */
#include "foundation/loc_key.h"
#include "support/ui/bonuses_and_rewards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/bonuses_and_rewards/bonus_dialog.h"
#include "ui/bonuses_and_rewards/bonuses_screen_mobile_web.h"
#include "widgets/fields/input_field.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The bonuses section: what its rows show, in which order, and what its editor's save writes.
class TestBonusesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<BonusesAndRewardsRig> rig_;
    BonusesScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open()
    {
        screen_ = new BonusesScreenMobileWeb(*rig_->services);
        rig_->screen.show(screen_, 1200);
        // Waits for a loaded list, not for a number of rows; an empty list would end the wait too.
        QVERIFY(rig_->settle([this] { return screen_->table()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    QStringList shownNames()
    {
        QStringList names;
        // Uses the display name because a bonus may have no name of its own, as b3 does.
        for (const Bonus& bonus : screen_->table()->state().rows().value_or(QList<Bonus> {}))
            names.append(bonus.displayName());
        return names;
    }
    QString cellText(const QString& id)
    {
        auto* label = find<QLabel>(id);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Null while no editor is open. Looked up at each call, since every opening may bring a new
    // dialog.
    BonusDialog* editor() { return find<BonusDialog>(QStringLiteral("BonusDialog")); }
    void press(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    // Types at the cursor or over the selection and clears nothing, so a field that already has a
    // value needs selectAll() first.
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
        rig_->putBonus(BonusesAndRewardsRig::bonus(QStringLiteral("b1"), QStringLiteral("Tidy room"), 15, 0));
        // The helper takes just id, name, tokens and gems, so the hidden flag is set on a copy of
        // its fields and the bonus is built again under the same id.
        Bonus::Fields hidden
            = BonusesAndRewardsRig::bonus(QStringLiteral("b2"), QStringLiteral("Late"), -20, 0).fields();
        hidden.hidden = true;
        rig_->putBonus(Bonus(QStringLiteral("b2"), hidden));
        // No own name, only a localisation key; in the pinned English it is shown as "Add a
        // bonus".
        Bonus::Fields localised;
        localised.localizedName = QStringLiteral("page_bonuses::add_a_bonus");
        rig_->putBonus(Bonus(QStringLiteral("b3"), localised));
    }
    void cleanup()
    {
        screen_ = nullptr;
        rig_.reset();
    }

    // Percentages with their sign, every bonus listed (hidden and localised ones too), sorted by
    // the shown name.
    void rowsShowPercentagesSortedByName()
    {
        open();
        // The reverse of the order in which init() stored them (b1, b2, b3), so insertion order
        // cannot pass for name order.
        QCOMPARE(shownNames(), (QStringList { "Add a bonus", "Late", "Tidy room" }));
        // A positive value gets a plus sign, while zero below is shown without one.
        QCOMPARE(cellText(QStringLiteral("tid_tokens_Tidy room")), QStringLiteral("+15%"));
        QCOMPARE(cellText(QStringLiteral("tid_gems_Tidy room")), QStringLiteral("0%"));
        QCOMPARE(cellText(QStringLiteral("tid_tokens_Late")), QStringLiteral("-20%"));
        QVERIFY(find(QStringLiteral("tid_bonus_name_Add a bonus")));
    }

    // A new bonus: stored with the clock's now as its start, automatic, shown, no duration;
    // the table then lists it. Cancel writes nothing.
    void addStoresANewBonusStartingNow()
    {
        open();
        press(QStringLiteral("page_bonuses::add_a_bonus"));
        QVERIFY(rig_->settle([this] { return editor() != nullptr; }));
        press(QStringLiteral("global::cancel"));
        QVERIFY(rig_->settle([this] { return editor() == nullptr; }));
        // Still the three seeded bonuses, so opening and cancelling stored nothing.
        QCOMPARE(rig_->storedBonuses().size(), qsizetype(3));

        press(QStringLiteral("page_bonuses::add_a_bonus"));
        QVERIFY(rig_->settle([this] { return editor() != nullptr; }));
        editor()->nameField()->setText(QStringLiteral("Reading"));
        typeInto(editor()->tokensField(), QStringLiteral("10"));
        typeInto(editor()->gemsField(), QStringLiteral("5"));
        press(QStringLiteral("global::save"));
        QVERIFY(rig_->settle([this] { return editor() == nullptr; }));
        // The test does not know the new bonus's id, so it searches the store by name.
        std::optional<Bonus> added;
        for (const Bonus& bonus : rig_->storedBonuses()) {
            if (bonus.fields().name == QLatin1String("Reading"))
                added = bonus;
        }
        QVERIFY(added);
        // An exact match, which holds only while the rig's clock gives the same time at the save
        // and here.
        QCOMPARE(added->fields().startAt, std::optional<Timestamp>(rig_->screen.pins.time().now()));
        QVERIFY(added->fields().automatic);
        QVERIFY(!added->fields().hidden);
        QCOMPARE(added->fields().duration, qint64(0));
        QCOMPARE(added->multiplierTokens(), qint64(10));
        // The checks above read the store directly; the table learns of the new bonus later, hence
        // the wait.
        QVERIFY(rig_->settle([this] { return shownNames().contains(QStringLiteral("Reading")); }));
    }

    // An edit rewrites every field of the stored bonus; a failed write keeps the editor open.
    void editRewritesTheBonusAndAFailureKeepsTheEditor()
    {
        open();
        // b2 is the hidden bonus with -20 tokens, so the final comparison also shows that fields
        // the test did not touch survive the edit.
        WidgetTestWindow::click(find(QStringLiteral("tid_bonus_name_Late")));
        QVERIFY(rig_->settle([this] { return editor() != nullptr; }));
        // The field already shows the stored 0; selecting it makes the typed 7 replace that value
        // instead of joining it.
        editor()->gemsField()->lineEdit()->selectAll();
        typeInto(editor()->gemsField(), QStringLiteral("7"));
        // Applies to the next write only: the first save fails, and the second, from the same open
        // editor, goes through with the 7 still typed.
        rig_->failNextWrite(QStringLiteral("bonuses"));
        press(QStringLiteral("global::save"));
        // The toast marks the end of the failed write. Before it, an open editor would prove
        // nothing, as the save could still be running.
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR")));
        QVERIFY(editor());
        QCOMPARE(rig_->storedBonus(QStringLiteral("b2"))->multiplierGems(), qint64(0));
        press(QStringLiteral("global::save"));
        QVERIFY(rig_->settle([this] { return editor() == nullptr; }));
        const Bonus stored = rig_->storedBonus(QStringLiteral("b2")).value();
        Bonus::Fields expected
            = BonusesAndRewardsRig::bonus(QStringLiteral("b2"), QStringLiteral("Late"), -20, 7).fields();
        expected.hidden = true;
        // Compares the whole bonus, so a name, token value or hidden flag lost in the save fails
        // here as well as a wrong gems value.
        QCOMPARE(stored, Bonus(QStringLiteral("b2"), expected));
    }
};

QTEST_MAIN(TestBonusesScreenMobileWeb)
#include "test_bonuses_screen_mobile_web.moc"

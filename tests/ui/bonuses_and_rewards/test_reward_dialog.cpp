/*
 * Puts a RewardDialog into a popup on the rig's window, drives it with key presses and clicks, and
 * checks what it accepts, refuses and deletes. open() connects the editor to two records: the save
 * callback appends to written_, and the popup's close fills result_. The tests then compare those
 * records with the errors the fields show. A refused save leaves both records untouched, while an
 * accepted one fills both. init() gives each test a new rig and an empty written_, but open()
 * resets just result_, so written_ covers the editors of a whole test.
 */
#include "foundation/loc_key.h"
#include "support/ui/bonuses_and_rewards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/bonuses_and_rewards/item_editor_frame.h"
#include "ui/bonuses_and_rewards/reward_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
// Looks the expected text up by page and key, so an assertion follows the localised text instead
// of repeating it.
QString english(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

// The reward editor: its amount fields and their checks in order, the name's length and rule,
// and its delete.
class TestRewardDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<BonusesAndRewardsRig> rig_;
    // The editor opened last. A second open() overwrites the pointer without closing the first
    // editor, and cleanup() clears it without deleting anything.
    RewardDialog* dialog_ = nullptr;
    // The outer optional says whether the popup has closed, the inner one what it closed with.
    // Empty means still open; set but holding nothing means closed without a result, as after a
    // delete.
    std::optional<std::optional<QVariant>> result_;
    // Rewards handed to the save callback. It does not touch the rig's store, so a save shows up
    // here and not in storedRewards().
    QList<Reward> written_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // A failed QVERIFY in here returns from open() alone; the calling test goes on.
    void open(const Reward& reward)
    {
        // Forgets an earlier close, so a later wait on result_ cannot be met by it.
        result_.reset();
        dialog_
            = new RewardDialog(*rig_->services, reward, [this](Reward edited) -> QCoro::Task<Outcome<void>> {
                  // Reports success at once, so whether a save goes through depends on the
                  // editor's own checks.
                  written_.append(edited);
                  co_return Outcome<void>::success();
              });
        WidgetExtension::showInPopup(window().page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("RewardDialog")));
    }
    void press(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    // This editor's own save: an earlier editor may still be open under it.
    void save()
    {
        WidgetTestWindow::click(dialog_->frame()->saveButton());
        WidgetTestWindow::settle();
    }
    // Sends real key events, so the field's input limits apply. The keys are added to the text
    // already there, so a field must be emptied first to type a new value.
    void typeInto(InputField* field, const QString& keys)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), keys);
    }
    // No error reads as an empty string, which lets the data rows write "" for a field that
    // passes.
    QString error(InputField* field) { return field->shownError().value_or(QString()); }
    // An empty key gives an empty message, matching error() for a field without one. A text
    // without "{}" comes through the replacement unchanged.
    static QString message(const QString& key)
    {
        return key.isEmpty()
            ? QString()
            : LocKey::fromMapKey(key).text().replace(QStringLiteral("{}"), QStringLiteral("999.0"));
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs the test functions on one object, so members outlive a test and must be
        // reset here.
        written_.clear();
        rig_ = std::make_unique<BonusesAndRewardsRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // The amounts' checks, tokens (required, non-zero, max, min) and gems (required, max, min,
    // non-zero), the non-zero rule against the other amount.
    void amounts_data()
    {
        // Messages as page::key, with "999.0" filled in where the key takes it.
        const QString nonZero = QStringLiteral("global::at_least_one_field_should_non_zero");
        const QString max = QStringLiteral("global::error_max_limit");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("gems");
        QTest::addColumn<QString>("tokensError");
        QTest::addColumn<QString>("gemsError");
        QTest::newRow("empty") << ""
                               << ""
                               << "global::error_enter_tokens"
                               << "global::error_enter_gems";
        // Zero is a filled-in amount, so the required check passes and the non-zero rule marks
        // both fields.
        QTest::newRow("both zero") << "0"
                                   << "0" << nonZero << nonZero;
        QTest::newRow("tokens only") << "5"
                                     << "0"
                                     << ""
                                     << "";
        // Any amount other than zero satisfies the rule, so -3 gems make up for 0 tokens.
        QTest::newRow("negative gems only") << "0"
                                            << "-3"
                                            << ""
                                            << "";
        // Both limits are inclusive: 999 and -999 are accepted and written as they are.
        QTest::newRow("bounds") << "999"
                                << "-999"
                                << ""
                                << "";
        // 1000 is one over the limit of 999. The 1 in gems passes its own checks, so that field
        // shows nothing.
        QTest::newRow("above the maximum") << "1000"
                                           << "1" << max << "";
        // A lone minus is not empty, so it gets past the required check. Tokens test non-zero
        // before the maximum, so that message is shown.
        QTest::newRow("lone minus in tokens") << "-"
                                              << "0" << nonZero << nonZero;
        // The same input in gems meets the maximum check first, so the two fields end up with
        // different messages.
        QTest::newRow("lone minus in gems") << "0"
                                            << "-" << nonZero << max;
    }
    void amounts()
    {
        QFETCH(QString, tokens);
        QFETCH(QString, gems);
        QFETCH(QString, tokensError);
        QFETCH(QString, gemsError);
        open(RewardDialog::blank());
        // A valid name leaves the amounts as the one thing that decides the outcome.
        dialog_->nameField()->setText(QStringLiteral("Movie night"));
        typeInto(dialog_->tokensField(), tokens);
        typeInto(dialog_->gemsField(), gems);
        save();
        const bool accepted = tokensError.isEmpty() && gemsError.isEmpty();
        // The fields are read after a refusal only: an accepted save closes the popup, and its
        // fields may be gone with it.
        if (!accepted) {
            QCOMPARE(error(dialog_->tokensField()), message(tokensError));
            QCOMPARE(error(dialog_->gemsField()), message(gemsError));
        }
        // Closing and writing go together: a refused save leaves the popup open and the callback
        // uncalled.
        QCOMPARE(result_.has_value(), accepted);
        QCOMPARE(written_.size(), qsizetype(accepted ? 1 : 0));
        if (accepted) {
            QCOMPARE(QString::number(written_.first().tokens()), tokens);
            QCOMPARE(QString::number(written_.first().gems()), gems);
        }
    }

    // What is typed into an amount stays as typed and is refused with its message (not cut to
    // "1234" or read as 12); the name stops at its 64th character.
    void typingLimits()
    {
        open(RewardDialog::blank());
        typeInto(dialog_->tokensField(), QStringLiteral("12345"));
        QCOMPARE(dialog_->tokensField()->text(), QStringLiteral("12345"));
        typeInto(dialog_->gemsField(), QStringLiteral("1a2"));
        QCOMPARE(dialog_->gemsField()->text(), QStringLiteral("1a2"));
        QVERIFY(!dialog_->gemsField()->validate());
        QVERIFY(!dialog_->tokensField()->validate());
        // Empties the field, as the next keys would otherwise join "1a2".
        dialog_->gemsField()->setText(QString());
        typeInto(dialog_->gemsField(), QStringLiteral("2.5"));
        QCOMPARE(dialog_->gemsField()->text(), QStringLiteral("2.5"));
        QVERIFY(!dialog_->gemsField()->validate());
        QCOMPARE(error(dialog_->gemsField()), english("app_constants", "error_message_integer"));
        // 65 characters are typed and the last one is dropped, unlike the amounts, which keep
        // excess input and report it.
        typeInto(dialog_->nameField(), QString(65, QLatin1Char('n')));
        QCOMPARE(dialog_->nameField()->text(), QString(64, QLatin1Char('n')));
    }

    // The bonus editor's name rule with the reward's message; a stored reward keeps its name.
    void nameRule()
    {
        rig_->putReward(
            BonusesAndRewardsRig::reward(QStringLiteral("r1"), QStringLiteral("Ice cream"), 5, 1));
        open(RewardDialog::blank());
        // Differs from the stored "Ice cream" by a leading space and a small letter, and still
        // counts as the same name.
        dialog_->nameField()->setText(QStringLiteral(" ice cream"));
        save();
        QCOMPARE(error(dialog_->nameField()), english("page_rewards", "reward_duplicate_name_error"));
        // Opens a second editor over the refused one, now with the id of the stored reward, so the
        // name it finds in the store is its own.
        open(BonusesAndRewardsRig::reward(QStringLiteral("r1"), QStringLiteral("Ice cream"), 5, 1));
        QCOMPARE(dialog_->tokensField()->text(), QStringLiteral("5"));
        save();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        // written_ was not cleared between the two editors, so a count of 1 also proves that the
        // refused save wrote nothing.
        QCOMPARE(written_.size(), qsizetype(1));
    }

    // Delete asks first, removes the reward, says so and closes with no result.
    void deleteRemoves()
    {
        rig_->putReward(
            BonusesAndRewardsRig::reward(QStringLiteral("r1"), QStringLiteral("Ice cream"), 5, 1));
        open(BonusesAndRewardsRig::reward(QStringLiteral("r1"), QStringLiteral("Ice cream"), 5, 1));
        press(QStringLiteral("tid_delete"));
        // The first press just brings up the confirmation, which has to appear before its button
        // can be pressed.
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        // The popup has closed (outer value set) but carries no result (inner value empty).
        QVERIFY(!result_->has_value());
        QVERIFY(rig_->storedRewards().isEmpty());
        QCOMPARE(rig_->screen.toasts.shown,
            QStringList { QStringLiteral("INFO ") + english("page_rewards", "reward_removed") });
    }
};

// The class with Q_OBJECT sits in a .cpp file, so the moc output has to be included after it;
// without that include its meta-object code is not compiled in.
QTEST_MAIN(TestRewardDialog)
#include "test_reward_dialog.moc"

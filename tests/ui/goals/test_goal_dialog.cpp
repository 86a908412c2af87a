/*
 * Drives the goal editor through a real popup in a test window and checks what it shows, what it
 * would save and what reaches the store. Each test opens a dialog on a fresh rig, fills its fields
 * through small helpers, then compares the messages, the goal built from the form, the stored
 * goals and the toasts. The popup's closing value arrives later through a continuation, so tests
 * that depend on it wait for it with the rig's settle.
 */
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "model/image_gallery_picture.h"
#include "services/image_gallery_service.h"
#include "support/ui/goals_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/goals/goal_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/localisation_key_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/markdown_toolbar_new.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
// Looks the expected text up by page and key, so a reworded message doesn't break the tests. The
// language has to be pinned first, which init() does.
QString english(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
// Puts the number where the global text has its "{}": limit("error_message_min_limit", 1) gives
// the minimum message with 1 in it.
QString limit(const char* key, int value)
{
    return english("global", key).replace(QStringLiteral("{}"), QString::number(value));
}
} // namespace

// The goal editor: its checks in order, the children's entry, the amount stepper, the picture
// matching, and its save and delete with their failures.
class TestGoalDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<GoalsRig> rig_;
    // The dialog opened last. A second open() in the same test points it at the new dialog, and
    // the helpers below act on that one.
    GoalDialog* dialog_ = nullptr;
    // The outer optional tells whether the popup has closed, the inner one what it closed with.
    // Empty outside means still open; a value that is itself empty means closed without a result.
    std::optional<std::optional<QVariant>> result_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // With nullopt the editor starts a new goal, with a goal it edits that one. The old result is
    // dropped first, or a test waiting for the popup to close would be satisfied by the previous
    // dialog.
    void open(std::optional<Goal> goal)
    {
        result_.reset();
        dialog_ = new GoalDialog(*rig_->services, std::move(goal));
        WidgetExtension::showInPopup(window().page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("GoalDialog")));
    }
    // The null check comes before the click: on a missing button it fails with the id as its
    // message and leaves the helper.
    void press(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
        WidgetTestWindow::settle();
    }
    // Only lets the window settle after the click. A test that expects a write or a toast has to
    // wait for it with rig_->settle and a condition.
    void save() { WidgetTestWindow::click(dialog_->frame()->saveButton()), WidgetTestWindow::settle(); }
    void setName(const QString& name) { dialog_->nameField()->controller()->setText(name); }
    // Typed key by key, unlike the name, so the field's own input handling sees each character.
    // The field is cleared first because a new goal's cost starts at 0 and the digits would join
    // it. An empty text just leaves the field cleared.
    void setCost(const QString& text)
    {
        dialog_->costField()->lineEdit()->clear();
        dialog_->costField()->lineEdit()->setFocus();
        QTest::keyClicks(dialog_->costField()->lineEdit(), text);
    }
    // Ticks the first child in the selector.
    void chooseChild() { dialog_->childrenField()->toggle(1); }
    // Turns "no message" into an empty string, so it compares directly with the message column of
    // cost().
    QString costError() { return dialog_->costField()->shownError().value_or(QString()); }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row, so no stored goal, toast or pinned
    // state of the rig carries over from one row to the next.
    void init()
    {
        rig_ = std::make_unique<GoalsRig>();
        rig_->screen.pinEnglish();
    }
    // The pointer is dropped before the rig that holds the window goes, so it never dangles
    // between tests.
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // Saved at once: the name first; with a name, the children and no cost message; with a
    // child, the cost's minimum for its starting 0.
    void checksInOrder()
    {
        open(std::nullopt);
        save();
        QCOMPARE(dialog_->nameError(), english("page_goal", "error_enter_goal_name"));
        setName(QStringLiteral("Zoo trip"));
        save();
        QCOMPARE(dialog_->nameError(), std::nullopt);
        QCOMPARE(dialog_->assignError(), english("page_goal", "error_assign_user"));
        QCOMPARE(costError(), QString());
        chooseChild();
        QCOMPARE(dialog_->assignError(), std::nullopt);
        save();
        QCOMPARE(costError(), limit("error_message_min_limit", 1));
        // None of the three refused saves may have written anything.
        QVERIFY(rig_->storedGoals().isEmpty());
    }

    // The name being typed stays readable: after a failed save put its error line under it
    // and the editor grew to two lines, the editor keeps its height above its toolbar, and the
    // form scrolls within the dialog's height instead of squeezing its fields.
    void theNameEditorKeepsItsHeightWhileTyping()
    {
        open(std::nullopt);
        save();
        QVERIFY(dialog_->nameError());
        MarkdownFormFieldNew* name = dialog_->nameField();
        name->startEditing();
        WidgetTestWindow::settle();
        setName(QStringLiteral("A trip to the zoo with the whole family, and ice cream on the way home"));
        WidgetTestWindow::settle();
        // The name passes now and the save stops at the missing child, so the dialog stays open
        // and the name must still be in editing.
        save();
        WidgetTestWindow::settle();
        QVERIFY(name->isEditing());
        QWidget* frame = name->editor()->parentWidget();
        QVERIFY(frame->height() >= frame->minimumSizeHint().height());
        // Both positions are mapped into the name field, as editor and toolbar needn't share a
        // parent. Touching is allowed: an editor ending at 40 above a toolbar starting at 40
        // passes, one ending at 41 fails.
        const int editorBottom = name->editor()->mapTo(name, QPoint(0, name->editor()->height())).y();
        QVERIFY2(editorBottom <= name->toolbar()->mapTo(name, QPoint(0, 0)).y(),
            qPrintable(QStringLiteral("editor ends at %1, toolbar starts at %2")
                           .arg(editorBottom)
                           .arg(name->toolbar()->mapTo(name, QPoint(0, 0)).y())));
        QVERIFY(find<QScrollArea>(QStringLiteral("goal_dialog_scroll")));
    }

    // The cost: whole gems from 1 to 1000; letters and a fraction are refused with a message.
    void cost_data()
    {
        // Messages as page::key and the number they take.
        QTest::addColumn<QString>("typed");
        // What the field holds after typing. It equals the typed text in every row, so a field
        // that silently corrected its input would fail here.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bound");
        QTest::newRow("one") << "1"
                             << "1"
                             << "" << 0;
        QTest::newRow("thousand") << "1000"
                                  << "1000"
                                  << "" << 0;
        QTest::newRow("above") << "1001"
                               << "1001"
                               << "global::error_message_max_limit" << 1000;
        QTest::newRow("zero") << "0"
                              << "0"
                              << "global::error_message_min_limit" << 1;
        QTest::newRow("empty") << ""
                               << ""
                               << "app_constants::error_message_required" << 0;
        // What is typed stays as typed: a fraction is refused (not 25), letters fail the maximum.
        QTest::newRow("decimal") << "2.5"
                                 << "2.5"
                                 << "app_constants::error_message_integer" << 0;
        QTest::newRow("letters") << "ab"
                                 << "ab"
                                 << "global::error_message_max_limit" << 1000;
    }
    void cost()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(int, bound);
        // Resolved here and not in cost_data(), which runs before init() has pinned English. For
        // "1001" the key becomes the maximum message with 1000 in it.
        if (!message.isEmpty())
            message
                = LocKey::fromMapKey(message).text().replace(QStringLiteral("{}"), QString::number(bound));
        open(std::nullopt);
        // Name and child are filled in first, because the checks stop at the first failure and
        // would never get to the cost.
        setName(QStringLiteral("Zoo trip"));
        chooseChild();
        setCost(typed);
        QCOMPARE(dialog_->costField()->text(), shown);
        QCOMPARE(dialog_->isValidForm(), message.isEmpty());
        QCOMPARE(costError(), message);
        if (message.isEmpty())
            QCOMPARE(dialog_->goal().cost(), shown.toLongLong());
    }

    // Goal names are unique exactly: another goal's name refused, its case changed accepted,
    // a goal's own name kept.
    void namesUniqueExactly()
    {
        // Stored before the dialog opens, so that the new goal has a name to collide with.
        rig_->putGoal(GoalsRig::goal(QStringLiteral("g1"), QStringLiteral("Zoo trip"), 5));
        open(std::nullopt);
        setName(QStringLiteral("Zoo trip"));
        chooseChild();
        setCost(QStringLiteral("5"));
        QVERIFY(!dialog_->isValidForm());
        QCOMPARE(dialog_->nameError(), english("page_goal", "error_goal_name_not_unique"));
        setName(QStringLiteral("zoo trip"));
        QVERIFY(dialog_->isValidForm());
        // Same id as the stored goal, so the equal name it meets is its own.
        open(GoalsRig::goal(QStringLiteral("g1"), QStringLiteral("Zoo trip"), 5));
        QVERIFY(dialog_->isValidForm());
    }

    // The entry for all children selects every child and not itself.
    void allChildrenEntry()
    {
        open(std::nullopt);
        // Entry 0 stands for all children; the children themselves start at 1, as in
        // chooseChild().
        dialog_->childrenField()->toggle(0);
        QStringList linked = dialog_->goal().fields().linkedAvatars;
        // Both lists are sorted, so the test asks which children are linked and not in what order.
        // An id for the entry itself would make the lists differ.
        linked.sort();
        QStringList children { PinFamily::kid, PinFamily::secondKid };
        children.sort();
        QCOMPARE(linked, children);
    }

    // The stepper: a new goal starts at 1, stops at 0 and at 99.
    void amountStepper()
    {
        open(std::nullopt);
        QCOMPARE(dialog_->goal().fields().maxRedemptions, qint64(1));
        WidgetTestWindow::click(dialog_->minusButton());
        QCOMPARE(dialog_->goal().fields().maxRedemptions, qint64(0));
        QVERIFY(!dialog_->minusButton()->isEnabled());
        // Starts at 98, so a single click reaches the upper end at 99.
        open(GoalsRig::goal(QStringLiteral("g1"), QStringLiteral("Zoo trip"), 5, 98));
        WidgetTestWindow::click(dialog_->plusButton());
        QCOMPARE(dialog_->goal().fields().maxRedemptions, qint64(99));
        QVERIFY(!dialog_->plusButton()->isEnabled());
        QVERIFY(dialog_->minusButton()->isEnabled());
    }

    // A name from the localised default comes back when cleared and is saved as "".
    void localisedNameRefills()
    {
        Goal::Fields fields = GoalsRig::goal(QStringLiteral("g1"), QString(), 5).fields();
        // The default is a page::key string; this one resolves to the same text as
        // english("global", "goal").
        fields.localizedName = QStringLiteral("global::goal");
        open(Goal(QStringLiteral("g1"), fields));
        QCOMPARE(dialog_->nameField()->text(), english("global", "goal"));
        setName(QString());
        QCOMPARE(dialog_->nameField()->text(), english("global", "goal"));
        QCOMPARE(dialog_->goal().fields().name, QString());
    }

    // Picture matching after the name's done: only while the goal has no picture.
    void pictureMatchedOnlyWithoutAPicture()
    {
        rig_->screen.pins.hub.put(QStringLiteral("image_gallery/p1"),
            ImageGalleryPicture({ .id = QStringLiteral("p1"),
                                    .url = QStringLiteral("https://pics/zoo.png"),
                                    .stems = { QStringLiteral("zoo") } })
                .forRequest());
        Goal::Fields withPicture = GoalsRig::goal(QStringLiteral("g1"), QStringLiteral("Zoo"), 5).fields();
        withPicture.img = QStringLiteral("https://pics/own.png");
        open(Goal(QStringLiteral("g1"), withPicture));
        // Nothing visible changes when a picture is kept, so the flag marks the end of the lookup.
        // Comparing earlier would pass before a match had any chance to replace the picture.
        bool looked = false;
        dialog_->findMatchedPicture(QStringLiteral("Zoo")).then([&looked] { looked = true; });
        QVERIFY(rig_->settle([&looked] { return looked; }));
        QCOMPARE(
            dialog_->goal().fields().img, std::optional<QString>(QStringLiteral("https://pics/own.png")));
        open(std::nullopt);
        dialog_->findMatchedPicture(QStringLiteral("Zoo")).then([] {});
        QVERIFY(rig_->settle([this] { return dialog_->goal().fields().img.has_value(); }));
        QCOMPARE(
            dialog_->goal().fields().img, std::optional<QString>(QStringLiteral("https://pics/zoo.png")));
    }

    // Only staff see the localisation blocks; a new goal offers the goals learning card.
    void staffBlocksAndTheLearningCard()
    {
        open(std::nullopt);
        QVERIFY(!dialog_->findChild<LocalisationKeyField*>());
        // The button's id ends in the card's translated title, so it is built from the same text.
        const QString card
            = QStringLiteral("bar_right_side_action_") + english("parent_learning_cards", "0_25");
        press(card);
        QCOMPARE(
            rig_->screen.openers.calls, QStringList { "StepsWidget cardId=0.25 startStep=0 status=ACTIVE" });
        // Published before the next dialog is opened; the one above was built without staff
        // rights.
        rig_->screen.pins.holder().publishIsSuperAdmin(true);
        open(std::nullopt);
        QCOMPARE(dialog_->findChildren<LocalisationKeyField*>().size(), qsizetype(2));
    }

    // Save and delete each stay open on a failed write and close with true once done.
    void saveAndDeleteWithFailures()
    {
        open(std::nullopt);
        setName(QStringLiteral("Zoo trip"));
        chooseChild();
        setCost(QStringLiteral("12"));
        // Fails one write only, so the second save below goes through without any reset.
        rig_->failNextWrite(QStringLiteral("goals"));
        save();
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR")));
        QVERIFY(!result_);
        save();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(result_->value_or(QVariant()).toBool(), true);
        QCOMPARE(rig_->screen.toasts.shown.last(),
            QStringLiteral("SUCCESS ") + english("page_goal", "goal_created_successfully"));
        // Exactly one goal: the failed attempt left nothing behind and the retry didn't add a
        // second.
        const QList<Goal> stored = rig_->storedGoals();
        QCOMPARE(stored.size(), qsizetype(1));
        QCOMPARE(stored.first().cost(), qint64(12));
        QCOMPARE(stored.first().fields().linkedAvatars, QStringList { PinFamily::kid });

        // The toasts of the save are cleared, or the wait for the failed delete's toast would end
        // at once.
        rig_->screen.toasts.shown.clear();
        open(stored.first());
        press(QStringLiteral("bar_right_side_action_") + english("global", "delete"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        rig_->failNextWrite(QStringLiteral("goals"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        // The confirmation is still there after the failure, so the same button can be pressed
        // again.
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
        QCOMPARE(rig_->storedGoals().size(), qsizetype(1));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(rig_->storedGoals().isEmpty());
        QCOMPARE(rig_->screen.toasts.shown.last(),
            QStringLiteral("SUCCESS ") + english("page_goal", "goal_removed"));
    }
};

// Supplies main() with an application object and runs the slots above. The moc include after it is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestGoalDialog)
#include "test_goal_dialog.moc"

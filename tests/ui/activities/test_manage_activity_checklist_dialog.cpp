/*
 * Opens the checklist editor on an activity built in memory, works it by clicks, typing and
 * dropRow(), and checks the rows and the activity it hands back. open() connects the closing
 * signal to result_ and returns once the dialog holds as many rows as the activity has entries.
 * Widgets are looked up by name: text fields, handles and remove buttons carry the row's current
 * position, whereas the thumbs carry the row's key, which stays with the row when it moves. Tests
 * therefore read key() before they click a mark.
 */
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/checklist_rows_model.h"
#include "ui/activities/dialogs/manage_activity_checklist_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;
using Entry = ActivityInstance::CheckEntry;

// The activity keeps the id "a1", which the save test expects back, and only the checklist of its
// instance is replaced.
Activity withChecklist(const QList<Entry>& entries, ActivityStatusEnum status = ActivityStatusEnum::due)
{
    const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"), 10, 2, status);
    return activity.copyWith(
        { .id = activity.id(), .instance = activity.instance().copyWith({ .checklist = entries }) });
}

// Entries start unmarked: the second part of an entry is empty for no mark, true for thumb up and
// false for thumb down.
QList<Entry> entries(const QStringList& texts)
{
    QList<Entry> list;
    for (const QString& text : texts)
        list.append(Entry(text, std::nullopt));
    return list;
}

// Leaves the marks out, for tests that are about order and text only.
QStringList textsOf(const QList<Entry>& list)
{
    QStringList texts;
    for (const Entry& entry : list)
        texts.append(entry.first());
    return texts;
}

} // namespace

// The checklist editor: what is read-only, the marks, the order, new rows and the result.
class TestManageActivityChecklistDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    QPointer<ManageActivityChecklistDialog> dialog_;
    // Two levels tell three outcomes apart. Outer empty means the dialog has not closed, outer set
    // with inner empty means it was cancelled, and both set means it was saved with that activity.
    std::optional<std::optional<Activity>> result_;

    ManageActivityChecklistDialog* open(const Activity& activity, bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        rig_->start(asParent);
        dialog_ = new ManageActivityChecklistDialog(*rig_->services, activity);
        connect(dialog_, &ManageActivityChecklistDialog::closedWith, this,
            [this](const std::optional<Activity>& edited) { result_ = edited; });
        rig_->show(dialog_, 560);
        const int rows = static_cast<int>(activity.instance().checklist().size());
        // rows() is consulted only once initialised() holds, thanks to the short circuit. A null
        // return means the rows never reached the expected count, and the caller's QVERIFY reports
        // it.
        if (!rig_->settle(
                [this, rows] { return dialog_->initialised() && dialog_->rows().rowCount() == rows; }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return dialog_;
    }

    // Gives null when no widget has the name, so the tests also use it to check that a control is
    // absent.
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // A missing widget fails with its name in the message. Pending events run after the click, so
    // the next lookup sees the rows as the click left them.
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
        testing::WidgetTestWindow::settle();
    }
    QString key(int row) const { return dialog_->rows().rowAt(row).rowKey(); }
    std::optional<bool> mark(int row) const { return dialog_->rows().rowAt(row).value(); }

private Q_SLOTS:
    // result_ is emptied so that one test's outcome cannot satisfy the next test's check. The
    // dialog is deleted before the rig whose services it was given.
    void cleanup()
    {
        delete dialog_;
        result_.reset();
        rig_.reset();
    }

    // Being read-only and having a save button are separate matters: only the approved activity
    // loses the button, because in the other read-only cases the marks can still be changed and
    // saved.
    void whatMayBeEdited_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asParent");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("saveShown");
        QTest::newRow("approved") << QStringLiteral("approved") << true << true << false;
        QTest::newRow("an occurrence of a schedule") << QStringLiteral("occurrence") << true << true << true;
        QTest::newRow("a template's copy, for a child")
            << QStringLiteral("template") << false << true << true;
        QTest::newRow("made by another, for a child") << QStringLiteral("other") << false << true << true;
        QTest::newRow("a manager") << QStringLiteral("plain") << true << false << true;
    }
    void whatMayBeEdited()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asParent);
        QFETCH(bool, readOnly);
        QFETCH(bool, saveShown);
        Activity activity = withChecklist(entries({ QStringLiteral("Bed"), QStringLiteral("Desk") }),
            kind == QStringLiteral("approved") ? ActivityStatusEnum::approved : ActivityStatusEnum::due);
        Activity::Fields fields = activity.fields();
        if (kind == QStringLiteral("occurrence"))
            fields.parentScheduleId = QStringLiteral("s1");
        if (kind == QStringLiteral("template")) {
            // The child is made the creator as well, so the copy flag alone has to make this
            // activity read-only. The "other" row changes no field and relies on the creator that
            // the rig's activity already has.
            fields.copyFromActivityTemplate = true;
            fields.createdBy = PinFamily::kid;
        }
        QVERIFY(open(Activity(activity.id(), fields), asParent));
        QCOMPARE(dialog_->isReadOnly(), readOnly);
        // A read-only checklist loses its handles, its remove buttons and the add button. The text
        // fields remain, but refuse input.
        QCOMPARE(find(QStringLiteral("checklist_handle_0")) != nullptr, !readOnly);
        QCOMPARE(find(QStringLiteral("tid_add_item_close_0")) != nullptr, !readOnly);
        QCOMPARE(find(LocKey(QStringLiteral("manage_checklist_view"), QStringLiteral("add_item")).joinedKey())
                != nullptr,
            !readOnly);
        QCOMPARE(
            rig_->pins.window->find<QLineEdit>(QStringLiteral("tid_add_item_0"))->isReadOnly(), readOnly);
        QCOMPARE(find(QStringLiteral("global::save")) != nullptr, saveShown);
        // Marks change unless approved.
        click(QStringLiteral("tid_thumb_up_") + key(0));
        // On an approved activity the click leaves the mark empty. In the other rows it becomes
        // true, even where the texts are read-only.
        QCOMPARE(mark(0), kind == QStringLiteral("approved") ? std::nullopt : std::optional<bool>(true));
    }

    // A thumb sets its own mark, clears it when pressed again and replaces the opposite one
    // directly. The steps give true, none, true, false, none.
    void marksCycle()
    {
        QVERIFY(open(withChecklist(entries({ QStringLiteral("Bed") }))));
        const QString row = key(0);
        click(QStringLiteral("tid_thumb_up_") + row);
        QCOMPARE(mark(0), std::optional<bool>(true));
        click(QStringLiteral("tid_thumb_up_") + row);
        QCOMPARE(mark(0), std::nullopt);
        click(QStringLiteral("tid_thumb_up_") + row);
        // The name joins the key straight on to "tid_thumb_down", without the underscore that ends
        // the thumb-up prefix.
        click(QStringLiteral("tid_thumb_down") + row);
        QCOMPARE(mark(0), std::optional<bool>(false));
        click(QStringLiteral("tid_thumb_down") + row);
        QCOMPARE(mark(0), std::nullopt);
        // The same row throughout.
        QCOMPARE(key(0), row);
    }

    void aReadOnlyActivitysMarksAreSaved()
    {
        // Made by the parent, opened by the child: texts fixed, marks free.
        QVERIFY(open(withChecklist(entries({ QStringLiteral("Bed"), QStringLiteral("Desk") })), false));
        QVERIFY(dialog_->isReadOnly());
        click(QStringLiteral("tid_thumb_down") + key(1));
        click(QStringLiteral("global::save"));
        // Both levels are checked before the double dereference below, which would be undefined
        // for a dialog still open or cancelled.
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->instance().checklist(),
            (QList<Entry> {
                Entry(QStringLiteral("Bed"), std::nullopt), Entry(QStringLiteral("Desk"), false) }));
    }

    // The target is the row's index in the finished list. Taking A out of A B C D leaves B C D,
    // and inserting it at 2 gives B C A D; counted in the list before removal, the same target
    // would give B A C D.
    void aDroppedRowStandsWhereItWasDropped()
    {
        QVERIFY(open(withChecklist(entries({ "A", "B", "C", "D" }))));
        const QString moved = key(0);
        dialog_->dropRow(0, 2);
        testing::WidgetTestWindow::settle();
        QCOMPARE(textsOf(dialog_->rows().entries()), (QStringList { "B", "C", "A", "D" }));
        // The key has moved with the row, while the field named by position 2 now belongs to A.
        QCOMPARE(key(2), moved);
        QCOMPARE(rig_->pins.window->find<QLineEdit>(QStringLiteral("tid_add_item_2"))->text(),
            QStringLiteral("A"));
        click(QStringLiteral("global::save"));
        QCOMPARE(textsOf((*result_)->instance().checklist()), (QStringList { "B", "C", "A", "D" }));
    }

    // Bed and Desk gain two empty rows, the first of them is filled with "Floor", and then Bed is
    // removed. The result is Desk, Floor and an empty text: rows left blank are returned, not
    // dropped.
    void rowsAreAddedTypedRemovedAndReturnedEmptyOrNot()
    {
        QVERIFY(open(withChecklist(entries({ QStringLiteral("Bed"), QStringLiteral("Desk") }))));
        const QString add
            = LocKey(QStringLiteral("manage_checklist_view"), QStringLiteral("add_item")).joinedKey();
        click(add);
        click(add);
        QCOMPARE(dialog_->rows().rowCount(), 4);
        // Two rows that are both empty still need different keys, or their marks could not be told
        // apart by name.
        QVERIFY(key(2) != key(3));
        auto* third = rig_->pins.window->find<QLineEdit>(QStringLiteral("tid_add_item_2"));
        third->setFocus();
        QTest::keyClicks(third, QStringLiteral("Floor"));
        click(QStringLiteral("tid_add_item_close_0"));
        click(QStringLiteral("global::save"));
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->id(), std::optional<QString>(QStringLiteral("a1")));
        QCOMPARE(textsOf((*result_)->instance().checklist()), (QStringList { "Desk", "Floor", "" }));
    }

    // The list grows with the rows added (each new row shown without scrolling) until it
    // reaches its largest height, and scrolls only then.
    void addedRowsGetTheirRoom()
    {
        QVERIFY(open(withChecklist(entries({ QStringLiteral("Bed") }))));
        const QString add
            = LocKey(QStringLiteral("manage_checklist_view"), QStringLiteral("add_item")).joinedKey();
        auto* list
            = rig_->pins.window->window()->findChild<QScrollArea*>(QStringLiteral("manage_checklist_rows"));
        QVERIFY(list);
        int before = list->minimumHeight();
        for (int added = 1; added <= 4; ++added) {
            click(add);
            QVERIFY(rig_->settle([this, added] { return dialog_->rows().rowCount() == 1 + added; }));
            testing::WidgetTestWindow::settle();
            // Each added row must raise the minimum height unless it has already met the maximum,
            // the point from which the list scrolls instead.
            QVERIFY2(list->minimumHeight() > before || list->minimumHeight() == list->maximumHeight(),
                qPrintable(QStringLiteral("%1 rows: %2").arg(1 + added).arg(list->minimumHeight())));
            before = list->minimumHeight();
        }
        QWidget* last = find(QStringLiteral("tid_add_item_4"));
        QVERIFY(last);
        // The fifth row, at index 4, has its bottom left corner translated into the viewport's
        // coordinates. If that point lies inside, the row's lower edge is visible without
        // scrolling by hand.
        QVERIFY(list->viewport()->rect().contains(last->mapTo(list->viewport(), last->rect().bottomLeft())));
    }

    // A row is added first, so there is a change to discard. The dialog still reports that it
    // closed, but without an activity.
    void cancelReturnsNothing()
    {
        QVERIFY(open(withChecklist(entries({ QStringLiteral("Bed") }))));
        click(LocKey(QStringLiteral("manage_checklist_view"), QStringLiteral("add_item")).joinedKey());
        click(QStringLiteral("global::cancel"));
        QVERIFY(result_);
        QVERIFY(!*result_);
    }

    // open() is not used because the listener count has to be read after the rig has started and
    // before the dialog exists. The open dialog adds exactly one listener, and deleting it must
    // take that one away and leave no one-time listener queued.
    void closingRemovesItsListener()
    {
        rig_ = std::make_unique<Rig>();
        rig_->start();
        const HubStreams& streams = rig_->hub().streams();
        const int before = streams.selectedAvatar.listenerCount();
        dialog_ = new ManageActivityChecklistDialog(
            *rig_->services, withChecklist(entries({ QStringLiteral("Bed") })));
        rig_->show(dialog_, 560);
        QVERIFY(rig_->settle([&] { return streams.selectedAvatar.listenerCount() == before + 1; }));
        delete dialog_;
        QCOMPARE(streams.selectedAvatar.listenerCount(), before);
        QCOMPARE(streams.selectedAvatar.oneTimeListenerCount(), 0);
    }
};

QTEST_MAIN(TestManageActivityChecklistDialog)
#include "test_manage_activity_checklist_dialog.moc"

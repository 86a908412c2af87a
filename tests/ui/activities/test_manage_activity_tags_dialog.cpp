/*
 * Shows the tag dialog in a test window over services supplied by a rig, types and clicks as a
 * user would, and checks the suggestions and the value handed back on closing. A test calls
 * start() to build the rig, then open() to create the dialog, connect its closing signal to
 * result_ and wait until it is ready. cleanup() takes the shared members down after the test, the
 * dialog before the rig.
 */
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/manage_activity_tags_dialog.h"
#include "widgets/fields/tags_suggest.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;

Activity tagged(const QStringList& tags, ActivityStatusEnum status = ActivityStatusEnum::due)
{
    const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"), 10, 2, status);
    return activity.copyWith({ .id = activity.id(), .tags = tags });
}

} // namespace

// The tags editor: the suggestions, new tags, read-only activities and the result.
class TestManageActivityTagsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    QPointer<ManageActivityTagsDialog> dialog_;
    // Two levels keep two questions apart: an empty outer value means the dialog has not closed,
    // an empty inner one that it closed without an edited activity.
    std::optional<std::optional<Activity>> result_;

    void start()
    {
        rig_ = std::make_unique<Rig>();
        rig_->start();
    }
    ManageActivityTagsDialog* open(const Activity& activity)
    {
        dialog_ = new ManageActivityTagsDialog(*rig_->services, activity);
        connect(dialog_, &ManageActivityTagsDialog::closedWith, this,
            [this](const std::optional<Activity>& edited) { result_ = edited; });
        rig_->show(dialog_, 520);
        // Waits for the field, not for the suggestions, so tests that need those settle again. A
        // timeout gives null, which the callers' QVERIFY turns into a failure.
        if (!rig_->settle([this] { return dialog_->initialised() && dialog_->field(); }))
            return nullptr;
        return dialog_;
    }

    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void cleanup()
    {
        // The dialog was built on the rig's services, so it goes first. If a test has already
        // deleted it, the QPointer is null and this does nothing.
        delete dialog_;
        result_.reset();
        rig_.reset();
    }

    void aFamilyWithoutTagsIsOfferedTheBuiltInThree()
    {
        start();
        QVERIFY(open(tagged({})));
        QVERIFY(rig_->settle([this] { return !dialog_->suggestionTags().isEmpty(); }));
        QCOMPARE(dialog_->suggestionTags(),
            (QStringList { QStringLiteral("chore"), QStringLiteral("housework"), QStringLiteral("health") }));
    }

    void aTypedTagIsANewTagAndApplyReturnsTheCopy()
    {
        start();
        QVERIFY(open(tagged({ QStringLiteral("chore") })));
        QVERIFY(rig_->settle([this] { return !dialog_->suggestionTags().isEmpty(); }));
        QLineEdit* input = dialog_->field()->input();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("garden"));
        QTest::keyClick(input, Qt::Key_Return);
        testing::WidgetTestWindow::settle();
        // The tags go from chore to chore and garden, and with this click to garden alone, so the
        // result proves both the adding and the removing.
        click(QStringLiteral("tid_delete_chore"));
        click(QStringLiteral("global::apply"));
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->fields().tags, QStringList { QStringLiteral("garden") });
        QCOMPARE((*result_)->id(), std::optional<QString>(QStringLiteral("a1")));
        // Nothing is written to the family's known tags.
        QVERIFY(rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activities_tags"))).isEmpty());
    }

    void anApprovedActivitysTagsStay()
    {
        start();
        QVERIFY(open(tagged({ QStringLiteral("chore") }, ActivityStatusEnum::approved)));
        QVERIFY(dialog_->isReadOnly());
        QVERIFY(find(QStringLiteral("tid_chore")));
        QVERIFY(!find(QStringLiteral("tid_delete_chore")));
        QVERIFY(!find(QStringLiteral("global::apply")));
        click(QStringLiteral("global::cancel"));
        QVERIFY(result_);
        QVERIFY(!*result_);
    }

    void aFailedReadOffersNoSuggestions()
    {
        start();
        // Has to be planned before open(), because the dialog starts reading the known tags on its
        // own.
        rig_->faults().failNext(FaultInjector::Operation::Query,
            Rig::accountPath(QStringLiteral("activities_tags")), QStringLiteral("unavailable"));
        QVERIFY(open(tagged({})));
        // The read has answered once the view settled; nothing arrived.
        QVERIFY(rig_->settle([this] { return !rig_->faults().hasPlanned(); }));
        testing::WidgetTestWindow::settle();
        // A failed read differs from a family without tags: here even the built-in three stay
        // away.
        QVERIFY(dialog_->suggestionTags().isEmpty());
        QVERIFY(dialog_->field()->available().isEmpty());
    }

    void closingRemovesItsListener()
    {
        start();
        const HubStreams& streams = rig_->hub().streams();
        // Compared as a difference, so listeners that were there before the dialog do not matter.
        const int before = streams.selectedAvatar.listenerCount();
        QVERIFY(open(tagged({})));
        QCOMPARE(streams.selectedAvatar.listenerCount(), before + 1);
        delete dialog_;
        QCOMPARE(streams.selectedAvatar.listenerCount(), before);
        QCOMPARE(streams.selectedAvatar.oneTimeListenerCount(), 0);
        // The pending read's answer touches nothing.
        testing::WidgetTestWindow::settle();
    }
};

QTEST_MAIN(TestManageActivityTagsDialog)
#include "test_manage_activity_tags_dialog.moc"

/*
 * Opens the mode view in a bottom sheet and checks what its edits write, when they write it and
 * what the view shows meanwhile. Edits change the shown mode at once and are saved together after
 * a pause of the rig's clock, so tests move that clock instead of sleeping and then pump the hub.
 * open() must come after whatever the view should find at its start, and watch() before the edits
 * that are to be counted. The sheet's result sets closed_, which is how tests learn that the view
 * has closed.
 */
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/fault_injector.h"
#include "foundation/int_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "model/action.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/last_available_mode_check_dialog.h"
#include "ui/modes/max_mode_time_dialog.h"
#include "ui/modes/mobile_mode_view.h"
#include "ui/modes/mode_general_tab.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

const QString kidId = PinFamily::kid;
const QString secondKidId = PinFamily::secondKid;
const QString parentId = PinFamily::parent;

// A link to a single avatar: the prefix and the avatar's id. Links to the whole account carry
// "acc_" instead.
QString smart(const QString& avatarId)
{
    return QStringLiteral("avat_") + avatarId;
}

// Gives a text in the form it has when no translation is installed: text("global", "message_save")
// is "global::message_save".
QString text(const char* page, const char* key)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

// The checkbox's id contains its whole value, a pair of label and day. For "wed" it is
// "tid_checkboxTuple{first: app_constants::wed, second: wed}".
QString dayId(const QString& day)
{
    return QStringLiteral("tid_checkboxTuple{first: app_constants::") + day + QStringLiteral(", second: ")
        + day + QLatin1Char('}');
}

} // namespace

// The mode view as a parentId uses it: its tabs, what each edit writes and when, the users and
// their quick pick, the time tabs and deletion.
class TestMobileModeView : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    // Closing the sheet can destroy the view; the pointer is then null, and both open() and
    // cleanup() test it before use.
    QPointer<MobileModeView> view_;
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Returns only when a tab is really on show, since the view builds its tabs after it has
    // received the mode. The ids looked up by the tests do not exist before that.
    void open(const QString& modeId)
    {
        // The inner call gives the test window, the outer one its top-level widget, which has to
        // be visible before a sheet is shown on it.
        window().window()->show();
        view_ = new MobileModeView(
            *rig_->services, MobileModeViewArguments { .modeId = modeId, .tabIndex = 0 });
        // The result itself is ignored; that the sheet has finished is all closed_ records.
        WidgetExtension::showInModalBottomSheet(window().page(), view_)
            .then([this](const std::optional<QVariant>&) { closed_ = true; });
        QVERIFY(rig_->settle([this] { return view_ && view_->tabs() && view_->tabs()->currentView(); }));
        WidgetTestWindow::settle();
    }
    // Reads the account, replaces its list of features by this single one and puts the whole
    // record back, so the other fields stay. A second call would drop the feature of the first.
    void enableFeature(const QString& feature)
    {
        DocumentMap account
            = *rig_->screen.pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account);
        account.insert(QStringLiteral("featuresEnabled"), DocumentList { feature });
        rig_->screen.pins.hub.put(QStringLiteral("accounts/") + PinFamily::account, account);
        // The view takes the features from the selected account, so the wait makes sure a view
        // opened next sees the new one.
        QVERIFY(rig_->settle([this, feature] {
            const auto& shown = rig_->screen.hub().streams().selectedAccount.currentValue();
            return shown && shown->featuresEnabled().contains(feature);
        }));
    }
    // Waits for the selection to move, then lets ten steps of 50 ms pass so that the tab's change
    // is over before a test looks for widgets in it. The predicate is constantly false, which
    // makes advanceUntil() run all its steps.
    void chooseTab(const QString& title)
    {
        WidgetTestWindow::click(find(title));
        QVERIFY(rig_->settle(
            [this, title] { return view_->tabTitles().value(view_->tabs()->selectedIndex()) == title; }));
        rig_->screen.advanceUntil([] { return false; }, 50, 10);
        WidgetTestWindow::settle();
    }
    // Looked up anew on each call and null while the tab is being rebuilt, so a test that changes
    // the tabs must wait for it before choosing again.
    InputDropdownFieldBase* multiplier()
    {
        return find<InputDropdownFieldBase>(QStringLiteral("tid_multiplier_dropdown"));
    }
    InputField* nameField() { return find<InputField>(QStringLiteral("tid_mode_name_field")); }
    // Sets the text in one go, without key events.
    void typeName(const QString& name) { nameField()->setText(name); }
    // Moves the clock past the save pause.
    void passSavePause()
    {
        // Twelve steps of 100 ms make 1.2 seconds, longer than the pause. The pump then carries
        // the write through the hub.
        rig_->screen.advanceUntil([] { return false; }, 100, 12);
        rig_->screen.pins.hub.pump();
    }
    // Null while no such question is open, which the tests use to prove that nobody was asked.
    LastAvailableModeCheckDialog* check()
    {
        return find<LastAvailableModeCheckDialog>(QStringLiteral("LastAvailableModeCheckDialog"));
    }
    // Reads the account's action records straight from the store. A record without a reason still
    // adds an empty string, so the size of the list is the number of records.
    QStringList logged()
    {
        QStringList texts;
        for (const DocumentSnapshot& snapshot : rig_->screen.pins.hub.store.readAll(
                 QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/actions")))
            texts.append(
                Action::fromDocumentSnapshot(snapshot.id(), snapshot.data()).reason().value_or(QString()));
        return texts;
    }

private Q_SLOTS:
    // Qt Test runs all functions and rows on one object, so closed_ has to be reset by hand or a
    // view closed earlier would count for the next test.
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        closed_ = false;
    }
    // The view refers to the rig's services and is deleted first, unless closing the sheet has
    // already done so.
    void cleanup()
    {
        if (view_)
            delete view_.data();
        rig_.reset();
    }

    // The tabs present: daily limits only while the multiplier is not 0, web only with web
    // blocking; positions count the tabs present.
    void tabsFollowTheModeAndAccount_data()
    {
        // The kinds are the titles' keys without their page, in the order of the tabs.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("all but web") << ModesRig::school << false
                                     << QStringList { "general_tab_title", "access_time_tab_title",
                                            "daily_limits_tab_title", "app_tab_title" };
        QTest::newRow("multiplier 0")
            << QStringLiteral("m-zero") << false
            << QStringList { "general_tab_title", "access_time_tab_title", "app_tab_title" };
        QTest::newRow("web blocking")
            << QStringLiteral("m-zero") << true
            << QStringList { "general_tab_title", "access_time_tab_title", "app_tab_title", "tab_title" };
    }
    void tabsFollowTheModeAndAccount()
    {
        QFETCH(QString, mode);
        QFETCH(bool, web);
        QFETCH(QStringList, kinds);
        // Put in every row, also where School is opened. A multiplier of 0 is what takes the
        // limits tab away.
        rig_->putMode(ModesRig::mode(QStringLiteral("m-zero"), QStringLiteral("Zero"), {})
                          .copyWith(Profile::Changes { .multiplier = 0.0 }));
        if (web)
            enableFeature(value(AccountFeatures::WEB_BLOCKING));
        open(mode);
        QStringList keys;
        // Keeps what follows the "::", so "page::key" becomes "key".
        for (const QString& title : view_->tabTitles())
            keys.append(title.section(QStringLiteral("::"), 1));
        QCOMPARE(keys, kinds);
        QCOMPARE(view_->tabs()->selectedIndex(), 0);
        // The apps tab is at 3 when the limits tab is there and at 2 when it is not, so a fixed
        // position would fail in one of the cases.
        const int apps = static_cast<int>(kinds.indexOf(QStringLiteral("app_tab_title")));
        chooseTab(view_->tabTitles().at(apps));
        QCOMPARE(view_->activeTab(), apps);
        QVERIFY(find(QStringLiteral("MobileModeAppsTab")));
    }

    void settingTheMultiplierBackBringsTheLimitsTab()
    {
        open(ModesRig::school);
        // The argument is the position in the dropdown, not the multiplier: 0 picks the value 0,
        // and 1 picks 0.5 in a later test.
        multiplier()->choose(0);
        QVERIFY(rig_->settle([this] { return view_->tabTitles().size() == 3; }));
        // Changing the tabs can leave the dropdown missing for a moment, and the next line
        // dereferences it.
        QVERIFY(rig_->settle([this] { return multiplier() != nullptr; }));
        multiplier()->choose(2);
        QVERIFY(rig_->settle([this] { return view_->tabTitles().size() == 4; }));
    }

    // A blank name shows the message and writes nothing; the same name again writes nothing.
    void blankOrUnchangedNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("error");
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("the same name") << "School" << false;
        QTest::newRow("the same name with blanks") << " School " << false;
    }
    void blankOrUnchangedNamesWriteNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, error);
        open(ModesRig::school);
        rig_->watch(ModesRig::school);
        // Selecting everything makes the typed keys replace the old name instead of being added to
        // it. Real key events are used because blanks and error messages belong to typing.
        nameField()->lineEdit()->selectAll();
        QTest::keyClicks(nameField()->lineEdit(), typed);
        passSavePause();
        QCOMPARE(nameField()->shownError().has_value(), error);
        if (error)
            QCOMPARE(*nameField()->shownError(), text("app_constants", "error_message_name"));
        // " School " must be compared without its outer blanks, or it would count as a new name
        // and be written.
        QCOMPARE(rig_->changedKeys(), QList<QStringList> {});
        QVERIFY(rig_->screen.toasts.shown.isEmpty());
        QCOMPARE(rig_->storedMode(ModesRig::school)->name(), QStringLiteral("School"));
    }

    // Two edits half a second apart: one write with just their keys, one toast.
    void editsWithinASecondAreWrittenOnce()
    {
        open(ModesRig::school);
        rig_->watch(ModesRig::school);
        typeName(QStringLiteral("Lessons"));
        // Five steps of 100 ms: half a second, too short for the save to start.
        rig_->screen.advanceUntil([] { return false; }, 100, 5);
        multiplier()->choose(1);
        rig_->screen.advanceUntil([] { return false; }, 100, 5);
        // By now a full second has passed since the name was typed but half a second since the
        // multiplier was chosen, and still nothing may be written. The change has to be reported
        // as pending.
        rig_->screen.pins.hub.pump();
        QCOMPARE(rig_->changedKeys(), QList<QStringList> {});
        QVERIFY(view_->savePending());
        QVERIFY(rig_->screen.advanceUntil([this] { return rig_->changedKeys().size() == 1; }));
        // One entry means one write, and its keys are the two edited fields and the time stamp. A
        // write of the whole mode would list more.
        QCOMPARE(rig_->changedKeys(), (QList<QStringList> { { "multiplier", "name", "updatedAt" } }));
        QCOMPARE(rig_->screen.toasts.shown,
            QStringList { QStringLiteral("SUCCESS ") + text("global", "message_save") });
        const Profile stored = *rig_->storedMode(ModesRig::school);
        QCOMPARE(stored.name(), QStringLiteral("Lessons"));
        QCOMPARE(stored.multiplier(), 0.5);
    }

    // Closing the view writes a change made just before.
    void closingWritesAPendingChange()
    {
        open(ModesRig::school);
        typeName(QStringLiteral("Lessons"));
        // 300 ms leave the save pending, so the write seen below must come from closing.
        rig_->screen.advanceUntil([] { return false; }, 100, 3);
        WidgetTestWindow::click(find(QStringLiteral("manage_mode_close")));
        QVERIFY(rig_->settle([this] { return closed_; }));
        QVERIFY(rig_->settle(
            [this] { return rig_->storedMode(ModesRig::school)->name() == QStringLiteral("Lessons"); }));
    }

    // What another device writes while a change waits stays, and shows in the view at once.
    void aWriteFromElsewhereDuringAPendingSaveSurvives()
    {
        open(ModesRig::school);
        typeName(QStringLiteral("Lessons"));
        // The stored record still has the old name, because the edit is waiting. Putting it back
        // with one flag changed is a delivery that disagrees with the view about the name.
        DocumentMap meanwhile = *rig_->stored(ModesRig::school);
        meanwhile.insert(QStringLiteral("simpleAllowApps"), true);
        rig_->screen.putInAccount(QStringLiteral("profiles/") + ModesRig::school, meanwhile);
        QVERIFY(rig_->settle([this] { return view_->shownMode()->fields().simpleAllowApps; }));
        // The delivered flag is taken over while the unsaved name is kept on top of it.
        QCOMPARE(view_->shownMode()->name(), QStringLiteral("Lessons"));
        passSavePause();
        QVERIFY(rig_->settle(
            [this] { return rig_->storedMode(ModesRig::school)->name() == QStringLiteral("Lessons"); }));
        // Holds only if the save writes its own keys; writing the mode as it was when the edit
        // began would turn the flag off again.
        QVERIFY(rig_->storedMode(ModesRig::school)->fields().simpleAllowApps);
    }

    void aFailedWriteShowsItsErrorAndNoSavedMessage()
    {
        open(ModesRig::school);
        // Prepared after opening, so the next write to this mode is the save of the typed name.
        rig_->screen.faults().failNext(FaultInjector::Operation::Write,
            FeatureScreenRig::accountPath(QStringLiteral("profiles/") + ModesRig::school),
            QStringLiteral("unavailable"));
        typeName(QStringLiteral("Lessons"));
        QVERIFY(rig_->screen.advanceUntil([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        // Exactly one toast, and it is the error: a success message beside it would make two.
        QCOMPARE(rig_->screen.toasts.shown.size(), 1);
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QCOMPARE(rig_->storedMode(ModesRig::school)->name(), QStringLiteral("School"));
    }

    // The quick pick replaces every link, the whole account's included, and asks nobody.
    void quickPickReplacesTheLinks_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everybody") << int(RegisteredAvatarsGroup::ALL)
                                   << QStringList { parentId, kidId, secondKidId };
        QTest::newRow("children") << int(RegisteredAvatarsGroup::CHILDREN)
                                  << QStringList { kidId, secondKidId };
        QTest::newRow("parents") << int(RegisteredAvatarsGroup::PARENTS) << QStringList { parentId };
        QTest::newRow("nobody") << int(RegisteredAvatarsGroup::NONE) << QStringList {};
    }
    void quickPickReplacesTheLinks()
    {
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        // Starts with a link to the child and one to the whole account, so that a pick which
        // merely added or removed avatars would leave the account link behind.
        rig_->putMode(rig_->listed(ModesRig::school)
                          ->copyWith(Profile::Changes { .linkedSmartIds
                              = QStringList { smart(kidId), QStringLiteral("acc_") + PinFamily::account } }));
        open(ModesRig::school);
        // The group's number is used as the position in the dropdown, so the options have to stay
        // in the order of the enum.
        find<InputDropdownFieldBase>(QStringLiteral("edit_mode::pre_select"))->choose(group);
        passSavePause();
        // "Parents" and "nobody" take the child out of his only mode, and even then no question
        // may appear.
        QVERIFY(!check());
        // The stored links are compared in order, so the expected ones are built in the order of
        // the hub's avatars.
        QStringList inOrder;
        for (const Avatar& avatar : *rig_->screen.hub().streams().listOfAvatars.currentValue()) {
            if (expected.contains(avatar.id()))
                inOrder.append(smart(avatar.id()));
        }
        QVERIFY(rig_->settle(
            [this, inOrder] { return rig_->storedMode(ModesRig::school)->linkedSmartIds() == inOrder; }));
    }

    // Linking a user toggles at once and clears the quick pick; unlinking a child from his only
    // mode asks, and cancelling keeps him.
    void linkingAndUnlinkingUsers()
    {
        open(ModesRig::school);
        // Robin is the second child and gets linked; Sam is already linked and has no other mode,
        // so the same click on his card asks first.
        WidgetTestWindow::click(find(QStringLiteral("tid_mode_dialog_avatar_card_Robin")));
        QVERIFY(!check());
        QCOMPARE(view_->shownMode()->linkedSmartIds(), (QStringList { smart(kidId), smart(secondKidId) }));
        WidgetTestWindow::click(find(QStringLiteral("tid_mode_dialog_avatar_card_Sam")));
        // The dialog first works out who is affected, so the test waits for its confirmation as
        // well and not for the dialog alone.
        QVERIFY(rig_->settle([this] { return check() && check()->confirmation(); }));
        WidgetTestWindow::click(check()->confirmation()->cancelButton());
        QVERIFY(rig_->settle([this] { return !check(); }));
        QCOMPARE(view_->shownMode()->linkedSmartIds(), (QStringList { smart(kidId), smart(secondKidId) }));
        // Cancelling the second edit must not throw away the first: Robin's link is still waiting
        // and gets saved.
        passSavePause();
        QVERIFY(rig_->settle([this] {
            return rig_->storedMode(ModesRig::school)->linkedSmartIds()
                == QStringList { smart(kidId), smart(secondKidId) };
        }));
    }

    // A mode linked to the whole account shows every user off; turning one on keeps the account
    // link beside the new one.
    void aWholeAccountLinkShowsNobody()
    {
        const QString account = QStringLiteral("acc_") + PinFamily::account;
        rig_->putMode(rig_->listed(ModesRig::evening)
                          ->copyWith(Profile::Changes { .linkedSmartIds = QStringList { account } }));
        open(ModesRig::evening);
        // If the card had been shown as on, this click would have removed a link. That one is
        // added proves it was off.
        WidgetTestWindow::click(find(QStringLiteral("tid_mode_dialog_avatar_card_Sam")));
        QCOMPARE(view_->shownMode()->linkedSmartIds(), (QStringList { account, smart(kidId) }));
    }

    // Deleting asks twice (the second time only when somebody loses his last mode), records
    // who deleted the mode, removes it and closes; cancelling either question writes nothing.
    void deletingAMode_data()
    {
        // One letter for each question expected, in order: "y" confirms and "n" cancels. "yn"
        // confirms the first and cancels the second.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("nobody affected") << ModesRig::games << "y" << true;
        QTest::newRow("confirmed twice") << ModesRig::school << "yy" << true;
        QTest::newRow("first cancelled") << ModesRig::school << "n" << false;
        QTest::newRow("second cancelled") << ModesRig::school << "yn" << false;
    }
    void deletingAMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, answers);
        QFETCH(bool, deleted);
        // Read before the deletion, since the hub no longer lists the mode afterwards.
        const QString name = rig_->listed(mode)->displayName();
        open(mode);
        WidgetTestWindow::click(find(QStringLiteral("manage_mode_delete")));
        for (int i = 0; i < answers.size(); ++i) {
            MobileConfirmDialog* confirm = nullptr;
            QVERIFY(rig_->settle([this, &confirm, i] {
                // Both questions use the same kind of dialog, and the first may still exist while
                // the second opens. They are told apart by whether the check owns the dialog: the
                // first must not be its confirmation, the second must.
                const auto dialogs = window().window()->findChildren<MobileConfirmDialog*>();
                for (MobileConfirmDialog* dialog : dialogs) {
                    const bool inCheck = check() && check()->confirmation() == dialog;
                    if (dialog->isVisible() && inCheck == (i == 1))
                        confirm = dialog;
                }
                return confirm != nullptr;
            }));
            if (answers.at(i) == QLatin1Char('n')) {
                WidgetTestWindow::click(confirm->cancelButton());
                break;
            }
            // The check's confirmation holds its submit for three seconds.
            QVERIFY(rig_->screen.advanceUntil([confirm] { return !confirm->isHeld(); }));
            WidgetTestWindow::click(confirm->confirmButton());
        }
        if (deleted) {
            QVERIFY(rig_->screen.advanceUntil([this, mode] { return !rig_->stored(mode).has_value(); }));
            QVERIFY(rig_->settle([this] { return closed_; }));
            // A single record, even when two questions were answered.
            QCOMPARE(logged().size(), 1);
            QVERIFY(logged().first().contains(name));
        } else {
            // Four seconds of clock time, longer than the hold and the save pause, so a deletion
            // that merely came late would be noticed.
            rig_->screen.advanceUntil([] { return false; }, 100, 40);
            QVERIFY(rig_->stored(mode).has_value());
            QVERIFY(logged().isEmpty());
            QVERIFY(!closed_);
        }
    }

    // Deleted elsewhere: back to waiting, still open.
    void aModeDeletedElsewhereLeavesTheViewWaiting()
    {
        open(ModesRig::games);
        // Removed through the store's own admin access and not by the view, which is how a
        // deletion on another device looks from here. The outcome is not needed, hence the empty
        // handler.
        rig_->screen.pins.hub.store.admin
            ->doc(FeatureScreenRig::accountPath(QStringLiteral("profiles/") + ModesRig::games))
            .remove()
            .then([](const Outcome<void>&) {});
        // The shown mode becomes empty first; the tabs disappear in a later step, so each has its
        // own wait.
        QVERIFY(rig_->settle([this] { return !view_->shownMode(); }));
        QVERIFY(!closed_);
        // The view renders its waiting state on its next idle turn.
        QVERIFY(rig_->settle([this] { return !view_->tabs()->isVisible(); }));
        QVERIFY(!closed_);
    }

    // The explanation counts the multiplier's two decimals in whole numbers.
    void theExplanationCountsMinutes_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("1") << 1.0 << qint64(30);
        QTest::newRow("0.5") << 0.5 << qint64(15);
        // In whole numbers 1 * 30 / 100 is 0: the fraction is cut off.
        QTest::newRow("0.01") << 0.01 << qint64(0);
        // As a double, 4.1 * 30 lies just under 123 and would be cut to 122. Counting hundredths
        // gives 410 * 30 / 100 = 123; the next row has the same trap at 246.
        QTest::newRow("4.1") << 4.1 << qint64(123);
        QTest::newRow("8.2") << 8.2 << qint64(246);
        QTest::newRow("10") << 10.0 << qint64(300);
    }
    void theExplanationCountsMinutes()
    {
        QFETCH(double, multiplier);
        QFETCH(qint64, minutes);
        QCOMPARE(ModeGeneralTab::explainedMinutes(multiplier), minutes);
    }
    void theExplanationIsShown()
    {
        // A text with two places shows the order in which they are filled: the 30 minutes first,
        // then what they count as.
        rig_->screen.texts.setDefault({ { QStringLiteral("page_modes_view"),
            QStringLiteral("multiplier_explainer"), QStringLiteral("{} count as {}") } });
        rig_->putMode(rig_->listed(ModesRig::evening)->copyWith(Profile::Changes { .multiplier = 4.1 }));
        open(ModesRig::evening);
        QCOMPARE(find<QLabel>(QStringLiteral("tid_multiplier_explainer"))->text(),
            QStringLiteral("30 count as 123"));
    }

    // Staff see the localisation block and the disallowed-time multiplier (on amber); a parentId
    // sees that multiplier only with its feature.
    void whatOnlyStaffSee_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("feature");
        QTest::newRow("parent") << false << false;
        QTest::newRow("parent with the feature") << false << true;
        QTest::newRow("staff") << true << false;
    }
    void whatOnlyStaffSee()
    {
        QFETCH(bool, staff);
        QFETCH(bool, feature);
        if (feature)
            enableFeature(value(AccountFeatures::MODE_DISALLOWED_MULTIPLIER));
        // Published before the view is opened, so its first build already knows whether the user
        // is staff.
        rig_->screen.pins.holder().publishIsSuperAdmin(staff);
        open(ModesRig::school);
        // The feature alone must not bring the localisation block, whereas the second multiplier
        // appears for either reason.
        QCOMPARE(find(QStringLiteral("super_admin::localisation_name")) != nullptr, staff);
        QCOMPARE(find(QStringLiteral("tid_illegal_multiplier_dropdown")) != nullptr, staff || feature);
    }

    // On a Wednesday exactly one access-time card says it is today.
    void theTodayMarker()
    {
        // The rig from init() is destroyed before the new one is built; a plain assignment would
        // have both alive for a moment.
        rig_.reset();
        rig_ = std::make_unique<ModesRig>(ModesRig::wednesdayMs);
        open(ModesRig::school);
        // Access times are at position 1 whatever other tabs are present, because just the general
        // tab comes before them.
        chooseTab(view_->tabTitles().at(1));
        QStringList marked;
        for (const QString& day : { "mon", "tue", "wed", "thu", "fri", "sat", "sun" }) {
            auto* header = find<QLabel>(QStringLiteral("tid_day_") + day);
            QVERIFY(header);
            // Collects every day that carries the mark instead of testing Wednesday alone, so a
            // second marked day fails too.
            if (header->text().contains(text("date_selection_type", "today").toLower()))
                marked.append(day);
        }
        QCOMPARE(marked, QStringList { "wed" });
        // Saturday can be edited but does not show the slot from 08:00 to 15:00.
        QVERIFY(find(QStringLiteral("tid_day_sat_timeslots_edit")));
        QVERIFY(!find<QLabel>(QStringLiteral("tid_day_sat_08:00 \u2014 15:00")));
    }

    // The two limit choices set every day to two hours or a whole day; the chosen one again
    // writes nothing.
    void theLimitChoices_data()
    {
        // Seconds is the limit expected on each day: 7200 is two hours, 86400 a whole day. A value
        // of -1 means that no write is expected.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("limit a mode without") << ModesRig::school << "set_limit_title" << qint64(7200);
        QTest::newRow("lift a limit") << ModesRig::games << "no_limit_title" << qint64(86400);
        QTest::newRow("the chosen one again") << ModesRig::games << "set_limit_title" << qint64(-1);
    }
    void theLimitChoices()
    {
        QFETCH(QString, mode);
        QFETCH(QString, choice);
        QFETCH(qint64, seconds);
        open(mode);
        rig_->watch(mode);
        // Position 2 is the limits tab here, since neither mode has a multiplier of 0.
        chooseTab(view_->tabTitles().at(2));
        WidgetTestWindow::click(find(QStringLiteral("mode_daily_limit::") + choice));
        passSavePause();
        if (seconds < 0) {
            QCOMPARE(rig_->changedKeys(), QList<QStringList> {});
            return;
        }
        // The seven days are saved as one "allowances" entry, so changing all of them is still a
        // single write.
        QVERIFY(rig_->settle([this] { return rig_->changedKeys().size() == 1; }));
        QCOMPARE(rig_->changedKeys().first(), (QStringList { "allowances", "updatedAt" }));
        const Allowances stored = rig_->storedMode(mode)->allowances();
        // Besides the limit, each day has to keep a maximum of 24 hours and a warning at 900
        // seconds, a quarter of an hour.
        for (const Day& day : { stored.mon(), stored.tue(), stored.wed(), stored.thu(), stored.fri(),
                 stored.sat(), stored.sun() }) {
            QCOMPARE(day.limitSeconds(), seconds);
            QCOMPARE(day.maxSeconds(), qint64(86400));
            QCOMPARE(day.warningSeconds(), qint64(900));
        }
    }

    // One limit copied to the days tapped besides the opened one.
    void aLimitForSeveralDays()
    {
        open(ModesRig::games);
        chooseTab(view_->tabTitles().at(2));
        WidgetTestWindow::click(find(QStringLiteral("tid_day_mon_edit")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("MaxModeTimeDialog")); }));
        // "1:30" is an hour and a half, or 5400 seconds, the number expected in the store.
        QVERIFY(find<DurationField>(QStringLiteral("max_mode_time_dialog::limit_label"))
                    ->setTestValue(QStringLiteral("1:30")));
        // Monday is not tapped: the dialog was opened from it and has it ticked already. A tap
        // would take it out.
        WidgetTestWindow::click(find(dayId(QStringLiteral("wed"))));
        WidgetTestWindow::click(find(dayId(QStringLiteral("fri"))));
        QCOMPARE(find<MaxModeTimeDialog>(QStringLiteral("MaxModeTimeDialog"))->days(),
            (QStringList { "mon", "wed", "fri" }));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig_->settle([this] { return !find(QStringLiteral("MaxModeTimeDialog")); }));
        // The label holds a title and the time, separated by ": ", and the part after it is
        // compared. It is read before the save, so it comes from the shown mode.
        QCOMPARE(find<QLabel>(QStringLiteral("tid_wed_max_time"))->text().section(QStringLiteral(": "), 1),
            IntExtensions::formatSecondsToHm(5400));
        passSavePause();
        // Waiting for Monday is enough, because the days are saved together; the others are then
        // read from the same record.
        QVERIFY(rig_->settle(
            [this] { return rig_->storedMode(ModesRig::games)->allowances().mon().limitSeconds() == 5400; }));
        const Allowances stored = rig_->storedMode(ModesRig::games)->allowances();
        QCOMPARE(stored.wed().limitSeconds(), qint64(5400));
        QCOMPARE(stored.fri().limitSeconds(), qint64(5400));
        // Tuesday was not ticked and keeps the mode's two hours.
        QCOMPARE(stored.tue().limitSeconds(), qint64(7200));
    }

    void theLimitDialogWithoutADayOffersNoSave()
    {
        open(ModesRig::games);
        chooseTab(view_->tabTitles().at(2));
        WidgetTestWindow::click(find(QStringLiteral("tid_day_tue_edit")));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("MaxModeTimeDialog")); }));
        // Tuesday is ticked because the dialog was opened from it, so this tap removes the last
        // day and the save button has to go.
        WidgetTestWindow::click(find(dayId(QStringLiteral("tue"))));
        QVERIFY(!find(QStringLiteral("tid_dialog_submit")));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_cancel")));
        QVERIFY(rig_->settle([this] { return !find(QStringLiteral("MaxModeTimeDialog")); }));
        passSavePause();
        // Cancelling leaves no change waiting, so nothing could be written later either.
        QVERIFY(!view_->savePending());
        QCOMPARE(rig_->storedMode(ModesRig::games)->allowances().tue().limitSeconds(), qint64(7200));
    }
};

QTEST_MAIN(TestMobileModeView)
#include "test_mobile_mode_view.moc"

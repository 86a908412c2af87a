/*
 * Tests the dialog that starts a new mode or copies an existing one. Typing in the search filters
 * the hub's modes and also supplies the name for a new one; clicking the add button or a mode's
 * card opens the wizard with a prepared mode. The tests read that mode from the wizard without
 * saving it. The dialog runs in a popup, and a callback on the popup's result tells the tests that
 * it has closed.
 */
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/create_mode_dialog.h"
#include "ui/modes/mode_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The new-mode dialog: which modes its search lists, and what it hands the wizard for a new
// mode and for a copy.
class TestCreateModeDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModesRig> rig_;
    CreateModeDialog* dialog_ = nullptr;
    // Turned true by the callback of the popup opened in open(), whatever result the popup closes
    // with.
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    void open()
    {
        window().window()->show();
        dialog_ = new CreateModeDialog(*rig_->services);
        WidgetExtension::showInPopup(window().page(), dialog_).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
    }
    void search(const QString& typed)
    {
        // Sends key presses to the line edit, so the dialog's own handling of typed text runs as
        // it would for a user.
        QTest::keyClicks(find<InputField>(QStringLiteral("global::search"))->lineEdit(), typed);
        WidgetTestWindow::settle();
    }
    ModeDialog* wizard() { return find<ModeDialog>(QStringLiteral("ModeDialog")); }
    // A filter result that is not there yet reads as an empty list, so this can be polled right
    // after opening.
    QStringList listed() const
    {
        QStringList names;
        for (const Profile& mode : dialog_->filtered().value_or(QList<Profile> {}))
            names.append(mode.displayName());
        return names;
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModesRig>();
        // One test object serves all tests, so a true left from an earlier one would end the wait
        // for closing at once.
        closed_ = false;
    }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // The search is lower-cased but not trimmed; the names are both.
    void theSearchFindsModes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << "" << QStringList { "School", "Games", "Evening" } << "Create ";
        // The label repeats the typed text in its own case, while matching ignores case: in the
        // next row "SCH" finds School and the label still says "SCH".
        QTest::newRow("lower case") << "eve" << QStringList { "Evening" } << "Create \"eve\"";
        QTest::newRow("upper case") << "SCH" << QStringList { "School" } << "Create \"SCH\"";
        // Search and label treat blanks differently. The blanks stay in the search, so Evening
        // does not match, while the label shows the trimmed "Eve".
        QTest::newRow("leading blanks") << "  Eve" << QStringList {} << "Create \"Eve\"";
    }
    void theSearchFindsModes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QFETCH(QString, label);
        // The text needs a {} for the label to show what was typed. With nothing typed, the
        // placeholder becomes empty and "Create " keeps its blank at the end.
        rig_->screen.texts.setDefault(
            { { QStringLiteral("add_mode"), QStringLiteral("add_mode_x"), QStringLiteral("Create {}") } });
        open();
        search(typed);
        // The table says which modes are expected, not in which order. The names are put in the
        // hub's order here, since the dialog lists them that way.
        QStringList inHubOrder;
        for (const Profile& mode : *rig_->screen.hub().streams().listOfProfiles.currentValue()) {
            if (expected.contains(mode.displayName()))
                inHubOrder.append(mode.displayName());
        }
        QCOMPARE(listed(), inHubOrder);
        QCOMPARE(dialog_->addButton()->text(), label);
        // The hint for no match must appear exactly when nothing is listed; checking both
        // directions also catches a hint that stays on.
        QCOMPARE(find(QStringLiteral("add_mode::nothing_found")) != nullptr, expected.isEmpty());
        for (const QString& name : expected)
            QVERIFY(find(QStringLiteral("tid_create_mode_dialog_card_") + name));
    }

    // A new mode: the defaults of a mode, the trimmed search as its name and one slot every day
    // from six to ten; nothing is written before the wizard saves.
    void aNewModeStartsFromTheDefaults()
    {
        open();
        // These blanks make the search match nothing, yet a mode can still be created, and its
        // name has to come out trimmed.
        search(QStringLiteral("  Eve"));
        WidgetTestWindow::click(find(QStringLiteral("add_mode::add_mode_x")));
        QVERIFY(rig_->settle([this] { return wizard(); }));
        const Profile mode = wizard()->mode();
        QCOMPARE(mode.name(), QStringLiteral("Eve"));
        // The mode already has an id at this point; looking that id up in the store shows that
        // opening the wizard wrote nothing.
        QVERIFY(!rig_->stored(mode.id()));
        // Most defaults are compared in the form that would be sent, which also covers their keys
        // and value types.
        const DocumentMap document = mode.forRequest();
        QCOMPARE(document.value(QStringLiteral("blocked")), DocumentValue(false));
        QCOMPARE(document.value(QStringLiteral("allowConcurrency")), DocumentValue(true));
        QCOMPARE(document.value(QStringLiteral("multiplier")), DocumentValue(1.0));
        QCOMPARE(document.value(QStringLiteral("illegalMultiplier")), DocumentValue(0.0));
        QCOMPARE(document.value(QStringLiteral("linkedSmartIds")), DocumentValue(DocumentList {}));
        QCOMPARE(document.value(QStringLiteral("webBlockedCategories")),
            DocumentValue(DocumentList { QStringLiteral("adult") }));
        QCOMPARE(document.value(QStringLiteral("webManageMode")),
            DocumentValue(QStringLiteral("RESTRICT_SOME_WEBSITES")));
        // The end comes before the start in this constructor, so the slot runs from 06:00 to
        // 22:00.
        QCOMPARE(mode.timeSlots(),
            (QList<TimeSlot> { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" },
                QStringLiteral("22:00:00"), QStringLiteral("default"), QStringLiteral("06:00:00")) }));
        QCOMPARE(mode.allowances().sun(), Day(86400, 86400, 900));
        QVERIFY(!document.contains(QStringLiteral("updatedAt")));
        QCOMPARE(mode.id().size(), 36);
    }

    // A copy keeps everything but its id and name; a blocked mode copies as blocked, and a
    // localised name is copied under its text.
    void aCopyKeepsEverythingButIdAndName_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("localizedName");
        QTest::addColumn<QString>("card");
        QTest::newRow("plain") << false << "Evening"
                               << ""
                               << "Evening";
        QTest::newRow("blocked") << true << "Evening"
                                 << ""
                                 << "Evening";
        // With an empty name the localised one is shown. No text is set for its key, so the key
        // itself appears on the card and the copy is called "modes::homework (copy)".
        QTest::newRow("localised") << false << ""
                                   << "modes::homework"
                                   << "modes::homework";
    }
    void aCopyKeepsEverythingButIdAndName()
    {
        QFETCH(bool, blocked);
        QFETCH(QString, name);
        QFETCH(QString, localizedName);
        QFETCH(QString, card);
        Profile::Fields fields = rig_->listed(ModesRig::evening)->fields();
        fields.blocked = blocked;
        fields.name = name;
        fields.localizedName = localizedName;
        // Has the id of the listed mode, so putting it replaces Evening and does not add a fourth
        // mode.
        const Profile source(ModesRig::evening, fields);
        rig_->putMode(source);
        open();
        WidgetTestWindow::click(find(QStringLiteral("tid_create_mode_dialog_card_") + card));
        QVERIFY(rig_->settle([this] { return wizard(); }));
        const Profile copy = wizard()->mode();
        QVERIFY(copy.id() != ModesRig::evening);
        QCOMPARE(copy.name(), card + QStringLiteral(" (copy)"));
        // The expected fields are the source's with the name alone changed, and they are compared
        // as a whole, so a field lost in copying fails the test without being listed here. The
        // localised name is kept as well. The id is not among the fields and is checked separately
        // above.
        Profile::Fields expected = source.fields();
        expected.name = card + QStringLiteral(" (copy)");
        QCOMPARE(copy.fields(), expected);
    }

    // Closing the wizard closes this dialog too, with nothing.
    void closingTheWizardClosesTheDialog()
    {
        open();
        // Connected before the wizard opens, so a signal sent at any point up to the close would
        // be counted.
        QSignalSpy saved(dialog_, &CreateModeDialog::saved);
        WidgetTestWindow::click(find(QStringLiteral("tid_create_mode_dialog_card_School")));
        QVERIFY(rig_->settle([this] { return wizard(); }));
        WidgetTestWindow::click(wizard()->findChild<QWidget*>(QStringLiteral("tid_close")));
        // The click closes the wizard; the wait is for the outer popup, which has to follow by
        // itself.
        QVERIFY(rig_->settle([this] { return closed_; }));
        QCOMPARE(saved.size(), 0);
    }

    // A mode added elsewhere shows up at once, under the current search.
    void theListFollowsTheHub()
    {
        open();
        // No mode matches at first, so the later match can come only from the new mode. The text
        // is not typed again, which shows that the current search is applied to the hub's update.
        search(QStringLiteral("read"));
        QCOMPARE(listed(), QStringList {});
        rig_->putMode(ModesRig::mode(QStringLiteral("m-reading"), QStringLiteral("Reading"), {}));
        QVERIFY(rig_->settle([this] { return listed() == QStringList { "Reading" }; }));
    }
};

QTEST_MAIN(TestCreateModeDialog)
#include "test_create_mode_dialog.moc"

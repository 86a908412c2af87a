#include "support/ui/staff_console_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/releases/release_notification_dialog.h"
#include "ui/releases/release_notification_dialog_store.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

ReleaseNotification notification(int platformId, const QString& version, qint64 build)
{
    ReleaseNotification::Fields f;
    f.platformId = platformId;
    f.buildVersion = version;
    f.build = build;
    return ReleaseNotification(f);
}

} // namespace

// The release-notification dialog's store: the automatic choice of version and build on every
// list of the platform's notes, the fields' changes, and the save's copy of the matching note;
// with the dialog's form, the checks of the address and the release groups.
class TestReleaseNotificationDialogStore : public QObject {
    Q_OBJECT

    std::unique_ptr<StaffConsoleRig> rig_;

    std::unique_ptr<ReleaseNotificationDialogStore> store(const ReleaseNotification& start)
    {
        auto made = std::make_unique<ReleaseNotificationDialogStore>(
            rig_->screens.pins.holder(), *rig_->noteService, start);
        return made;
    }
    bool listed(ReleaseNotificationDialogStore& s, qsizetype count)
    {
        return rig_->settle([&s, count] { return s.listOfReleaseNote().size() == count; });
    }
    QString shown(const ReleaseNotificationDialogStore& s)
    {
        return s.releaseNotification().buildVersion() + QLatin1Char('/')
            + QString::number(s.releaseNotification().build());
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<StaffConsoleRig>(); }
    void cleanup() { rig_.reset(); }

    // A new notification takes the first note of its platform: the lowest version in text
    // order with its lowest build. Versions are offered in text order.
    void aNewNotificationTakesTheFirstNote()
    {
        rig_->putNote("n1", 1, "9.0.0", 5);
        rig_->putNote("n2", 1, "10.0.0", 3);
        rig_->putNote("n3", 1, "10.0.0", 2);
        rig_->putNote("n4", 2, "1.0.0", 1);
        auto s = store(ReleaseNotification());
        QVERIFY(listed(*s, 3));
        QCOMPARE(shown(*s), QStringLiteral("10.0.0/2"));
        QCOMPARE(s->versions(), (QStringList { "10.0.0", "9.0.0" }));
        QCOMPARE(s->builds(), (QList<qint64> { 2, 3 }));
        s->onChangedVersion(QStringLiteral("9.0.0"));
        QCOMPARE(shown(*s), QStringLiteral("9.0.0/5"));
        s->onChangedBuild(QStringLiteral("x"));
        QCOMPARE(shown(*s), QStringLiteral("9.0.0/5"));
    }

    void aPlatformSwitch_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("after");
        QTest::newRow("version and build kept") << QStringList { "0.9.0/1", "1.0.0/3" } << "1.0.0/3";
        QTest::newRow("version kept, its first build") << QStringList { "1.0.0/5", "1.0.0/4" } << "1.0.0/4";
        QTest::newRow("neither: the first note") << QStringList { "2.0.0/7", "3.0.0/1" } << "2.0.0/7";
        QTest::newRow("no notes: both kept") << QStringList {} << "1.0.0/3";
    }
    // The version stays when the new platform has a note of it, and the build then when a note
    // of that version has it, else the version's first build; without that version, the first
    // note's; without notes both stay.
    void aPlatformSwitch()
    {
        QFETCH(QStringList, notes);
        QFETCH(QString, after);
        rig_->putNote("a", 1, "1.0.0", 3);
        for (int i = 0; i < notes.size(); ++i) {
            const QStringList parts = notes.at(i).split(QLatin1Char('/'));
            rig_->putNote(QStringLiteral("b%1").arg(i), 2, parts.at(0), parts.at(1).toLongLong());
        }
        auto s = store(notification(1, QStringLiteral("1.0.0"), 3));
        QVERIFY(listed(*s, 1));
        s->onChangedPlatformId(QStringLiteral("2"));
        QCOMPARE(s->releaseNotification().platformId(), 2);
        QVERIFY(listed(*s, notes.size()));
        QCOMPARE(shown(*s), after);
    }

    // Only one platform's query at a time: the old platform's notes no longer arrive.
    void onlyTheChosenPlatformsNotes()
    {
        rig_->putNote("a", 1, "1.0.0", 3);
        auto s = store(notification(1, QStringLiteral("1.0.0"), 3));
        QVERIFY(listed(*s, 1));
        s->onChangedPlatformId(QStringLiteral("3"));
        QVERIFY(listed(*s, 0));
        rig_->putNote("b", 1, "1.1.0", 1);
        rig_->putNote("c", 3, "5.0.0", 2);
        QVERIFY(listed(*s, 1));
        QCOMPARE(s->listOfReleaseNote().first().id(), std::optional<QString>("c"));
    }

    // The older forced field counts as forced; a change of the box writes the flag and clears it.
    void theForcedBox()
    {
        ReleaseNotification::Fields f;
        f.forceUpdateVersion = QStringLiteral("1.0.0");
        auto s = store(ReleaseNotification(f));
        QVERIFY(s->isForced());
        s->onChangedForceUpdate(false);
        QVERIFY(!s->isForced());
        QCOMPARE(s->releaseNotification().forceUpdateVersion(), QString());
        s->onChangedForceUpdate(true);
        QVERIFY(s->releaseNotification().forceUpdate());
        s->onSavedReleaseGroup(QStringLiteral("beta,alpha"));
        QCOMPARE(s->releaseNotification().releaseGroup(), (QStringList { "alpha", "beta" }));
    }

    // The save takes the matching note's id, the platform's name and the items; without a
    // match those three stay as they were.
    void theSaveCopiesTheMatchingNote()
    {
        rig_->putNote("n1", 2, "1.0.0", 3, { "Faster", "Safer" });
        ReleaseNotification::Fields f;
        f.platformId = 2;
        f.buildVersion = QStringLiteral("1.0.0");
        f.build = 3;
        auto s = store(ReleaseNotification(f));
        QVERIFY(listed(*s, 1));
        QVERIFY(StoreFixture::await(s->save()));
        QCOMPARE(s->releaseNotification().releaseNoteId(), QStringLiteral("n1"));
        QCOMPARE(s->releaseNotification().platformName(), QStringLiteral("iOS"));
        QCOMPARE(s->releaseNotification().releaseNotes(), QStringLiteral("Faster\nSafer"));

        f.platformId = 3;
        f.releaseNoteId = QStringLiteral("old");
        f.platformName = QStringLiteral("Darwin");
        f.releaseNotes = QStringLiteral("Old items");
        auto unmatched = store(ReleaseNotification(f));
        QVERIFY(StoreFixture::await(unmatched->save()));
        QCOMPARE(unmatched->releaseNotification().releaseNoteId(), QStringLiteral("old"));
        QCOMPARE(unmatched->releaseNotification().releaseNotes(), QStringLiteral("Old items"));
        QCOMPARE(shown(*unmatched), QStringLiteral("1.0.0/3"));
    }

    void theFormsChecks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("no address, two groups") << ""
                                                << "beta,alpha" << true << QStringList { "alpha", "beta" };
        QTest::newRow("an address with a path") << "https://example.com/app.apk"
                                                << "beta" << true << QStringList { "beta" };
        QTest::newRow("an address without a path") << "https://example.com"
                                                   << "beta" << false << QStringList {};
        QTest::newRow("capitals in the host") << "https://Example.com/app.apk"
                                              << "beta" << false << QStringList {};
        QTest::newRow("a one-letter group") << ""
                                            << "a,beta" << false << QStringList {};
        QTest::newRow("a group with a space") << ""
                                              << "al pha" << false << QStringList {};
        QTest::newRow("no groups") << ""
                                   << "" << false << QStringList {};
    }
    // Through the dialog as a person fills it: the address and the groups are checked, and a
    // valid save stores the groups sorted.
    void theFormsChecks()
    {
        QFETCH(QString, address);
        QFETCH(QString, groups);
        QFETCH(bool, valid);
        QFETCH(QStringList, stored);
        auto* dialog = new ReleaseNotificationDialog(*rig_->releases, ReleaseNotification());
        std::optional<ReleaseNotification> saved;
        connect(dialog, &ReleaseNotificationDialog::saved, this,
            [&saved](const ReleaseNotification& n) { saved = n; });
        WidgetExtension::openPopup(rig_->screens.pins.window->page(), dialog);
        WidgetTestWindow::settle();
        // A platform without notes: the two pickers are hint fields.
        QVERIFY(dialog->findChild<InputField*>(QStringLiteral("page_super_admin::version")));
        for (const auto& [id, text] : { std::pair { QStringLiteral("global::build_url"), address },
                 std::pair { QStringLiteral("page_settings::release_groups"), groups } }) {
            auto* field = dialog->findChild<InputField*>(id);
            QVERIFY(field);
            field->lineEdit()->selectAll();
            if (text.isEmpty())
                field->lineEdit()->clear();
            else
                QTest::keyClicks(field->lineEdit(), text);
        }
        WidgetTestWindow::click(dialog->findChild<QWidget*>(QStringLiteral("tid_dialog_submit")));
        if (valid) {
            QVERIFY(rig_->settle([&saved] { return saved.has_value(); }));
            QCOMPARE(saved->releaseGroup(), stored);
            QCOMPARE(saved->buildUrl(), address);
        } else {
            WidgetTestWindow::settle();
            QVERIFY(!saved.has_value());
        }
    }
};

QTEST_MAIN(TestReleaseNotificationDialogStore)
#include "test_release_notification_dialog_store.moc"

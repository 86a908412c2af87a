#include "cloud/fault_injector.h"
#include "services/auth_service.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/devices_rig.h"
#include "ui/devices/desktop_link_device_dialog.h"
#include "ui/devices/desktop_qr_reader_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zentavo;

Q_DECLARE_METATYPE(zentavo::DesktopLinkDeviceDialog::DeviceKind)

namespace {

const QString pairingCode = QStringLiteral("AB3D5");

} // namespace

// Linking a new PC from the parent's side: the code boxes, then the hand-shake on the code's
// document as the backend and the new PC leave it.
class TestDesktopLinkDeviceDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesRig> rig_;
    DesktopQrReaderDialog* entry_ = nullptr;
    DesktopLinkDeviceDialog* dialog_ = nullptr;

    // The document the backend leaves for a PC that asked for a code.
    void putWaiting(const QString& id, const DocumentMap& fields)
    {
        rig_->pins.hub.put(QStringLiteral("authentication/") + id, fields);
    }
    std::optional<DocumentMap> handOff(const QString& id) const
    {
        return rig_->pins.hub.store.read(QStringLiteral("authentication"), id);
    }
    void acceptTokens()
    {
        rig_->pins.hub.http.reply("POST", rig_->pins.functionUrl("createCustomTokenNew"), 200, "ct-made");
    }

    void openLink(const QString& withCode = pairingCode)
    {
        dialog_ = new DesktopLinkDeviceDialog(*rig_->services, withCode);
        rig_->show(dialog_, 560);
    }

    QString shownText(const char* name) const
    {
        auto* label = dialog_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    void openEntry()
    {
        entry_ = new DesktopQrReaderDialog(*rig_->services);
        rig_->show(entry_, 560);
    }

    QLineEdit* boxEdit(int i) const { return entry_->box(i)->lineEdit(); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<DevicesRig>();
        rig_->start();
        rig_->pins.signIn();
    }
    void cleanup()
    {
        delete dialog_;
        dialog_ = nullptr;
        delete entry_;
        entry_ = nullptr;
        rig_.reset();
    }

    void theBoxesTakeOneLetterOrDigit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case") << QStringLiteral("a") << QStringLiteral("A");
        QTest::newRow("digit") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("slash") << QStringLiteral("/") << QString();
        QTest::newRow("blank") << QStringLiteral(" ") << QString();
        QTest::newRow("two characters") << QStringLiteral("xy") << QStringLiteral("X");
    }
    void theBoxesTakeOneLetterOrDigit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openEntry();
        boxEdit(1)->setFocus();
        QTest::keyClicks(boxEdit(1), typed);
        QCOMPARE(entry_->box(1)->text(), shown);
        // A character taken moves on to the next box.
        QCOMPARE(boxEdit(2)->hasFocus(), !shown.isEmpty());
    }

    void clearingMovesBackExceptFromTheFirst()
    {
        openEntry();
        boxEdit(0)->setFocus();
        // Each key goes to the box that has the focus, as it moves on.
        for (const QChar c : QStringLiteral("ab3d"))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCOMPARE(entry_->code(), QStringLiteral("AB3D"));
        QVERIFY(!entry_->isComplete());
        QVERIFY(!entry_->frame()->saveButton()->isEnabled());
        QTest::keyClicks(boxEdit(4), QStringLiteral("5"));
        QVERIFY(entry_->isComplete());
        QVERIFY(entry_->frame()->saveButton()->isEnabled());
        boxEdit(2)->setFocus();
        QTest::keyClick(boxEdit(2), Qt::Key_End);
        QTest::keyClick(boxEdit(2), Qt::Key_Backspace);
        QVERIFY(boxEdit(1)->hasFocus());
        QVERIFY(!entry_->frame()->saveButton()->isEnabled());
        boxEdit(0)->setFocus();
        QTest::keyClick(boxEdit(0), Qt::Key_End);
        QTest::keyClick(boxEdit(0), Qt::Key_Backspace);
        QVERIFY(boxEdit(0)->hasFocus());
    }

    // The new PC's record: name and kind at once, the token written, success five seconds on.
    void aWaitingDeviceIsSignedIn()
    {
        acceptTokens();
        putWaiting(pairingCode, { { "deviceName", "Study PC" }, { "platform", "Win32" } });
        openLink();
        QVERIFY(
            rig_->settle([this] { return shownText("pairing_device_name") == QStringLiteral("Study PC"); }));
        QCOMPARE(DesktopLinkDeviceDialog::getDeviceType(dialog_->platform()),
            DesktopLinkDeviceDialog::DeviceKind::windows);
        QVERIFY(rig_->settle([this] {
            return handOff(pairingCode)
                && handOff(pairingCode)->value("customToken").toText() == QStringLiteral("ct-made");
        }));
        QCOMPARE(handOff(pairingCode)->value("accountId").toText(), PinFamily::account);
        QCOMPARE(dialog_->state(), DesktopLinkDeviceDialog::State::inProgress);
        rig_->clock().advance(4'900);
        rig_->pins.hub.pump(10);
        QCOMPARE(dialog_->state(), DesktopLinkDeviceDialog::State::inProgress);
        QVERIFY(rig_->advanceUntil(
            [this] { return dialog_->state() == DesktopLinkDeviceDialog::State::successful; }, 100, 20));
        QVERIFY(dialog_->findChild<QWidget*>(QStringLiteral("pairing_success")));
        QCOMPARE(shownText("pairing_device_name"), QStringLiteral("Study PC"));
    }

    // Nothing for ten seconds: failed, and a record written after that gets no token.
    void noRecordFailsAtTenSecondsAndStaysFailed()
    {
        acceptTokens();
        openLink();
        rig_->clock().advance(9'900);
        rig_->pins.hub.pump(10);
        QCOMPARE(dialog_->state(), DesktopLinkDeviceDialog::State::inProgress);
        QVERIFY(rig_->advanceUntil(
            [this] { return dialog_->state() == DesktopLinkDeviceDialog::State::failed; }, 100, 5));
        QCOMPARE(*dialog_->failure(), QStringLiteral("page_qr_code::incorrect_pairing_code"));
        QVERIFY(!dialog_->dotsRunning()
            || rig_->advanceUntil([this] { return !dialog_->dotsRunning(); }, 500, 3));
        rig_->clock().advance(1'000);
        putWaiting(pairingCode, { { "deviceName", "Late PC" }, { "platform", "Win32" } });
        rig_->pins.hub.pump(30);
        QVERIFY(!handOff(pairingCode)->contains("customToken")
            || handOff(pairingCode)->value("customToken").isNull());
        QCOMPARE(dialog_->state(), DesktopLinkDeviceDialog::State::failed);
    }

    // A record without name or platform still counts as arrived.
    void aBareRecordStillSucceeds()
    {
        acceptTokens();
        putWaiting(pairingCode, DocumentMap {});
        openLink();
        QVERIFY(rig_->settle([this] {
            return handOff(pairingCode)->value("customToken").toText() == QStringLiteral("ct-made");
        }));
        QVERIFY(rig_->advanceUntil(
            [this] { return dialog_->state() != DesktopLinkDeviceDialog::State::inProgress; }, 500, 30));
        QCOMPARE(dialog_->state(), DesktopLinkDeviceDialog::State::successful);
    }

    void aWatchErrorIsShown()
    {
        rig_->faults().failNext(FaultInjector::Operation::Listen,
            QStringLiteral("authentication/") + pairingCode, QStringLiteral("permission-denied"));
        openLink();
        QVERIFY(rig_->settle([this] { return dialog_->state() == DesktopLinkDeviceDialog::State::failed; }));
        QVERIFY(dialog_->failure()->contains(QStringLiteral("permission")));
        QCOMPARE(shownText("pairing_failure_text"), *dialog_->failure());
    }

    void closingStopsTheWatchAndKeepsTheDocument()
    {
        openLink();
        QVERIFY(rig_->settle([this] { return rig_->pins.authService->hasAuthenticationSubscription(); }));
        delete dialog_;
        dialog_ = nullptr;
        QVERIFY(!rig_->pins.authService->hasAuthenticationSubscription());
        putWaiting(pairingCode, { { "deviceName", "Study PC" }, { "platform", "Win32" } });
        rig_->pins.hub.pump(20);
        QVERIFY(handOff(pairingCode));
        QVERIFY(!handOff(pairingCode)->contains("customToken")
            || handOff(pairingCode)->value("customToken").isNull());
    }

    void theDotsCycle()
    {
        openLink();
        QCOMPARE(dialog_->dots(), QStringLiteral("..."));
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            rig_->clock().advance(DesktopLinkDeviceDialog::dotsMs);
            rig_->pins.hub.pump(3);
            seen.append(dialog_->dots());
        }
        QCOMPARE(seen, (QStringList { "", ".", "..", "..." }));
        QCOMPARE(shownText("pairing_title"), QStringLiteral("page_qr_code::pairing..."));
    }

    void theDeviceKinds_data()
    {
        QTest::addColumn<std::optional<QString>>("platform");
        QTest::addColumn<DesktopLinkDeviceDialog::DeviceKind>("kind");
        using Kind = DesktopLinkDeviceDialog::DeviceKind;
        QTest::newRow("mac") << std::optional<QString>("MacIntel") << Kind::mac;
        QTest::newRow("darwin") << std::optional<QString>(" darwin ") << Kind::mac;
        QTest::newRow("iphone") << std::optional<QString>("iOS") << Kind::iphone;
        QTest::newRow("windows") << std::optional<QString>("Win32") << Kind::windows;
        QTest::newRow("android") << std::optional<QString>("Android") << Kind::android;
        QTest::newRow("box") << std::optional<QString>("  ZENTAVO BOX ") << Kind::box;
        QTest::newRow("unknown") << std::optional<QString>("Linux") << Kind::unknown;
        QTest::newRow("absent") << std::optional<QString>() << Kind::unknown;
    }
    void theDeviceKinds()
    {
        QFETCH(std::optional<QString>, platform);
        QFETCH(DesktopLinkDeviceDialog::DeviceKind, kind);
        QCOMPARE(DesktopLinkDeviceDialog::getDeviceType(platform), kind);
    }
};

QTEST_MAIN(TestDesktopLinkDeviceDialog)
#include "test_desktop_link_device_dialog.moc"

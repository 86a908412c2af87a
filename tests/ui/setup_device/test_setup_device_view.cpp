#include "cloud/fault_injector.h"
#include "cloud/server_endpoint.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/localisation_payload.h"
#include "foundation/slow_digest.h"
#include "foundation/string_extensions.h"
#include "host/native_names.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/finish_task.h"
#include "support/ui/screen_rig.h"
#include "ui/setup_device/setup_device_view.h"
#include "ui/setup_device/usage_type_card.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "ui/setup_device/usage_type_dots.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// A family's server with a certificate of its own: it only completes TLS handshakes, which is
// all its certificate is pinned by.
class HandshakingServer {
public:
    explicit HandshakingServer(const TestCertificate& certificate)
    {
        server_.setSslConfiguration(certificate.serverConfiguration());
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        if (!server_.listen(QHostAddress::LocalHost))
            qFatal("the test server cannot listen");
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort())); }

private:
    QSslServer server_;
};

} // namespace

// The registration of this PC in a family that already has a "Kitchen PC".
class TestSetupDeviceView : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenRig> rig_;
    SetupDeviceView* view_ = nullptr;

    void fill(const QString& name, const QString& pin)
    {
        QLineEdit* nameEdit = view_->nameField()->lineEdit();
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, name);
        if (name.isEmpty())
            QTest::keyClick(nameEdit, Qt::Key_Delete);
        view_->pinField()->setText(QString());
        QTest::keyClicks(view_->pinField()->lineEdit(), pin);
    }

    // Who uses the PC, chosen on its dot as a parent would.
    void choose(DeviceUsageType type)
    {
        testing::WidgetTestWindow::click(view_->dots(), view_->dots()->dotCentre(type));
        rig_->pins.clock().advance(UsageTypeCarousel::animationMs + 20);
    }

    bool pressContinue()
    {
        // A successful save replaces the screen, which deletes it later.
        const QPointer<ProgressButton> button = view_->continueButton();
        testing::WidgetTestWindow::click(button);
        return rig_->advanceUntil([button] { return !button || !button->isLoadingShown(); }, 20, 500);
    }

    std::optional<DocumentMap> registered() const
    {
        return rig_->pins.hub.store.read(QStringLiteral("devices"), ScreenRig::hostDeviceId);
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<ScreenRig>();
        rig_->pins.putFamily(false);
        Device kitchen = PinFamily::pcRecord();
        rig_->pins.hub.put(QStringLiteral("devices/kitchen"),
            Device(QStringLiteral("kitchen"), QStringLiteral("Kitchen PC"), kitchen.fields()).forRequest());
        rig_->pins.holder().publishAccountId(PinFamily::account);
        QVERIFY(rig_->pins.hub.settle([this] {
            const auto& devices = rig_->pins.hub.hub->streams().listOfDevices.currentValue();
            return devices && devices->size() == 1;
        }));
        rig_->startDesktop(DesktopRouter::setupDeviceRoute, QVariant::fromValue(rig_->localDevice()));
        view_ = qobject_cast<SetupDeviceView*>(rig_->topPage());
        QVERIFY(view_);
        testing::WidgetTestWindow::settle();
    }

    void cleanup()
    {
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void namesAreCheckedInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank") << "  " << text("mobile_setup_device", "error_empty_name");
        QTest::newRow("a phone's name") << " IPHONE " << text("page_post_login", "error_simple_name");
        QTest::newRow("a tablet's name") << "iPad" << text("page_post_login", "error_simple_name");
        QTest::newRow("another device's name")
            << " kitchen pc "
            << StringExtensions::inject(text("page_post_login", "error_taken_name"), "kitchen pc");
    }

    void namesAreCheckedInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        fill(name, QStringLiteral("2468"));
        QVERIFY(pressContinue());
        QCOMPARE(view_->nameField()->shownError(), error);
        QVERIFY(!registered());
        QCOMPARE(rig_->topRoute(), DesktopRouter::setupDeviceRoute);
        // Typing again clears the taken-name message.
        QTest::keyClicks(view_->nameField()->lineEdit(), QStringLiteral("x"));
        QVERIFY(view_->nameError() == std::nullopt);
    }

    void thePinTakesSixDigitsOnly()
    {
        QLineEdit* pin = view_->pinField()->lineEdit();
        QTest::keyClicks(pin, QStringLiteral("12a3456789"));
        QCOMPARE(pin->text(), QStringLiteral("123456"));
        fill(QStringLiteral("Study PC"), QStringLiteral("123"));
        QVERIFY(pressContinue());
        QCOMPARE(view_->pinField()->shownError(), text("app_constants", "error_message_pin"));
        QVERIFY(!registered());
    }

    // The PIN is 4 to 6 digits: a short one is refused with a message that names both
    // lengths, six are taken, and the digits are never shown while typed.
    void theQuitPinIsMaskedAndItsMessageNamesTheLengthsTaken()
    {
        // The message as the program ships it in English.
        const LocalisationTable saved = LanguageState::defaultLocalisations();
        const auto shipped
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        QVERIFY(shipped);
        LanguageState::replaceDefaultLocalisations(*shipped);
        const auto restore = qScopeGuard([saved] { LanguageState::replaceDefaultLocalisations(saved); });
        QLineEdit* pin = view_->pinField()->lineEdit();
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        fill(QStringLiteral("Study PC"), QStringLiteral("123"));
        QVERIFY(pressContinue());
        const QString message = view_->pinField()->shownError().value_or(QString());
        QVERIFY2(
            message.contains(QLatin1Char('4')) && message.contains(QLatin1Char('6')), qPrintable(message));
        QVERIFY(!registered());
        fill(QStringLiteral("Study PC"), QStringLiteral("123456"));
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        choose(DeviceUsageType::ONLY_CHILD);
        QVERIFY(pressContinue());
        QTRY_VERIFY(registered());
    }

    void theUsageKindSetsTrackingAndSharing_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<DocumentValue>("tracking");
        QTest::addColumn<DocumentValue>("shared");
        QTest::newRow("the first card tapped")
            << "tap"
            << "ONLY_PARENT" << DocumentValue(false) << DocumentValue(false);
        QTest::newRow("children, then parents")
            << "next previous"
            << "ONLY_PARENT" << DocumentValue(false) << DocumentValue(false);
        QTest::newRow("the third dot") << "dot3"
                                       << "MIXED" << DocumentValue(true) << DocumentValue(true);
    }

    void theUsageKindSetsTrackingAndSharing()
    {
        QFETCH(QString, steps);
        QFETCH(QString, usage);
        QFETCH(DocumentValue, tracking);
        QFETCH(DocumentValue, shared);
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("next"))
                testing::WidgetTestWindow::click(view_->carousel()->nextButton());
            else if (step == QLatin1String("previous"))
                testing::WidgetTestWindow::click(view_->carousel()->previousButton());
            else if (step == QLatin1String("tap"))
                testing::WidgetTestWindow::click(view_->carousel()->card(0));
            else
                testing::WidgetTestWindow::click(
                    view_->dots(), view_->dots()->dotCentre(DeviceUsageType::MIXED));
            rig_->pins.clock().advance(UsageTypeCarousel::animationMs + 20);
        }
        fill(QStringLiteral("Study PC"), QStringLiteral("2468"));
        QVERIFY(pressContinue());
        const std::optional<DocumentMap> device = registered();
        QVERIFY(device);
        QCOMPARE(device->value("deviceUsageType").toText(), usage);
        QCOMPARE(device->value("enableTimeTracking"), tracking);
        if (shared.isNull()) {
            QVERIFY(device->value("desktopData").isNull());
        } else {
            const DocumentMap desktop = device->value("desktopData").toMap();
            QCOMPARE(desktop.value("shared"), shared);
            QCOMPARE(desktop.value("logoutTimeoutSeconds"), DocumentValue(qint64(300)));
        }
        QCOMPARE(device->value("name").toText(), QStringLiteral("Study PC"));
    }

    // Who uses the PC decides whether a child's time is tracked there: a Continue pressed
    // before anything was chosen stores nothing and says what is missing; once chosen, Enter
    // in the PIN field goes on as the button does.
    void continueAsksWhoUsesThePcFirst()
    {
        QVERIFY(!view_->usageType());
        QVERIFY(!view_->carousel()->card(0)->isChosen());
        fill(QStringLiteral("Study PC"), QStringLiteral("2468"));
        QVERIFY(pressContinue());
        QVERIFY(!registered());
        QCOMPARE(rig_->topRoute(), DesktopRouter::setupDeviceRoute);
        QVERIFY(view_->usageHint()->isVisible());
        QCOMPARE(view_->usageHint()->text(), text("mobile_setup_device", "error_no_usage_type"));
        choose(DeviceUsageType::MIXED);
        QVERIFY(!view_->usageHint()->isVisible());
        QTest::keyClick(view_->pinField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(registered());
        QCOMPARE(registered()->value("deviceUsageType").toText(), QStringLiteral("MIXED"));
    }

    void theDocumentHoldsOnlyADigestOfThePinAndTheChoiceOfUserFollows()
    {
        fill(QStringLiteral("  Study PC "), QStringLiteral("2468"));
        choose(DeviceUsageType::ONLY_PARENT);
        QVERIFY(pressContinue());
        const std::optional<DocumentMap> device = registered();
        QVERIFY(device);
        const QString stored = device->value("unlockPin").toText();
        QVERIFY(stored != QStringLiteral("2468"));
        QVERIFY(SlowDigest::verifyNow(QStringLiteral("2468"), stored));
        QCOMPARE(device->value("name").toText(), QStringLiteral("Study PC"));
        QCOMPARE(device->value("accountIds").toList().value(0).toText(), PinFamily::account);
        QCOMPARE(rig_->topRoute(), DesktopRouter::selectUserRoute);
        QCOMPARE(rig_->pins.holder().deviceId().currentValue(), ScreenRig::hostDeviceId);
        rig_->advanceUntil([] { return false; }, 100, 10);
        // The choice of user locks on arrival; the registration does not.
        QCOMPARE(rig_->host.count(NativeNames::forceLock), qsizetype(0));
        QVERIFY(rig_->host.count(NativeNames::stopMonitoringBackgroundProcess) > 0);
        QCOMPARE(rig_->host.count(NativeNames::createMonitoringBackgroundProcess), qsizetype(0));
    }

    void theServersPinnedCertificateIsShown_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the embedded default") << false << "never" << false;
        QTest::newRow("a server not reached yet") << true << "never" << false;
        QTest::newRow("pinned before the screen opened") << true << "before" << true;
        QTest::newRow("pinned while the screen shows") << true << "after" << true;
    }

    // On a family's server the parent sees the fingerprint of the certificate pinned on first
    // use, upper-case pairs in two lines under the shipped English heading, to compare with the
    // one the server printed.
    void theServersPinnedCertificateIsShown()
    {
        QFETCH(bool, named);
        QFETCH(QString, pinned);
        QFETCH(bool, shown);
        const LocalisationTable saved = LanguageState::defaultLocalisations();
        const auto shipped
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN);
        QVERIFY(shipped);
        LanguageState::replaceDefaultLocalisations(*shipped);
        const auto restore = qScopeGuard([saved] { LanguageState::replaceDefaultLocalisations(saved); });
        const TestCertificate certificate = TestCertificate::make(
            QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
        HandshakingServer server(certificate);
        QTemporaryDir folder;
        ServerEndpoint endpoint(server.url(), folder.filePath(ServerEndpoint::pinsFileName));
        const auto pin = [&endpoint] {
            const Outcome<QSslConfiguration> trusted = finish(endpoint.trust(), 20'000);
            return trusted.ok() && endpoint.pinnedFingerprint().has_value();
        };
        if (pinned == QLatin1String("before"))
            QVERIFY(pin());
        SetupDeviceServices services = *rig_->setup;
        services.server = named ? &endpoint : nullptr;
        SetupDeviceView view(services, rig_->localDevice());
        if (pinned == QLatin1String("after")) {
            QVERIFY(view.serverCertificate()->isHidden());
            QVERIFY(pin());
        }
        QCOMPARE(!view.serverCertificate()->isHidden(), shown);
        if (!shown)
            return;
        const QStringList lines = view.serverCertificate()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Certificate of your family's server (SHA-256):"));
        QCOMPARE(lines.at(1) + QLatin1Char(':') + lines.at(2),
            ServerEndpoint::fingerprintOf(certificate.certificate()).toUpper());
        QCOMPARE(lines.at(1).count(QLatin1Char(':')), 15);
    }

    void aFailedWriteKeepsTheScreen()
    {
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            QStringLiteral("devices/") + ScreenRig::hostDeviceId, "unavailable");
        fill(QStringLiteral("Study PC"), QStringLiteral("2468"));
        choose(DeviceUsageType::ONLY_CHILD);
        QVERIFY(pressContinue());
        QCOMPARE(rig_->topRoute(), DesktopRouter::setupDeviceRoute);
        QStringList toasts;
        for (DismissibleToast* toast : rig_->pins.window->window()->findChildren<DismissibleToast*>())
            toasts.append(toast->text());
        QVERIFY(toasts.contains(text("mobile_setup_device", "error_device_not_saved")));
        QVERIFY(!registered());
        // Continue can be pressed again, and this time it goes through.
        QVERIFY(view_->continueButton()->isEnabled());
        QVERIFY(pressContinue());
        QVERIFY(registered());
        QCOMPARE(rig_->topRoute(), DesktopRouter::selectUserRoute);
    }
};

QTEST_MAIN(TestSetupDeviceView)
#include "test_setup_device_view.moc"

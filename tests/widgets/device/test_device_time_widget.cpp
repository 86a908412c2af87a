#include "foundation/document_value.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "model/device.h"
#include "support/cloud/store_fixture.h"
#include "support/widgets/card_rig.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/device/device_time_widget.h"
#include "widgets/device/time_zone_choices.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/value_picker_dialog.h"
#include "widgets/theme/animated_icon_widget.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

const QString panelDevice = QStringLiteral("d1");

Device panelZonedDevice(const std::optional<QString>& zone, const std::optional<QString>& system,
    bool custom = false, const std::optional<QString>& accepted = std::nullopt)
{
    Device device = CardRig::device(panelDevice, QStringLiteral("Mia's PC"));
    Device::Fields fields = device.fields();
    fields.timezone = zone;
    fields.systemTimezone = system;
    fields.customTimeZone = custom;
    fields.acceptedSystemTimezone = accepted;
    return Device(panelDevice, device.name(), fields);
}

QString panelText(const QString& key)
{
    return LocKey(QStringLiteral("device_time_widget"), key).text();
}

} // namespace

class TestDeviceTimeWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;
    std::unique_ptr<WidgetTestWindow> window_;

    // The advanced panel of "d1" over a family whose device is stored with these zones, or,
    // without a device, over a hub whose lists the test publishes.
    DeviceTimeWidget* panel(const std::optional<Device>& stored,
        DeviceTimeWidget::ViewType type = DeviceTimeWidget::ViewType::ADVANCED)
    {
        rig_ = std::make_unique<CardRig>(stored.has_value());
        if (stored) {
            rig_->rig.put(QStringLiteral("accounts/") + CardRig::account,
                DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
            rig_->rig.put(QStringLiteral("devices/") + panelDevice, stored->forRequest());
        }
        window_ = std::make_unique<WidgetTestWindow>(QSize(520, 760));
        auto* widget = new DeviceTimeWidget(type, rig_->deviceTimeServices(), panelDevice);
        auto* column = new QVBoxLayout(window_->page());
        column->addWidget(widget);
        column->addStretch();
        if (stored && !rig_->rig.settle([widget] { return widget->model().device().has_value(); }))
            qFatal("the device never arrived");
        WidgetTestWindow::settle();
        return widget;
    }
    template <class T = QWidget> T* shown(const QString& name) const { return window_->find<T>(name); }
    QString clock() const { return shown<QLabel>(QStringLiteral("tid_device_time_clock"))->text(); }
    std::optional<DocumentMap> storedDevice() const
    {
        return rig_->rig.store.read(QStringLiteral("devices"), panelDevice);
    }
    bool settle(const std::function<bool()>& condition)
    {
        const bool reached = rig_->rig.settle(condition);
        WidgetTestWindow::settle();
        return reached;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (std::optional<LocalisationTable> english
            = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
            LanguageState::replaceDefaultLocalisations(*english);
    }
    void cleanup()
    {
        window_.reset();
        rig_.reset();
    }

    void theAdvancedPanelWaitsForItsDevice()
    {
        panel(std::nullopt);
        QVERIFY(!shown(QStringLiteral("tid_device_time_clock")));
        rig_->streams().listOfDevices.add(QList<Device> {
            panelZonedDevice(QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Paris")) });
        WidgetTestWindow::settle();
        QVERIFY2(
            clock().startsWith(QStringLiteral("Europe/Berlin ")) && !clock().contains(QStringLiteral("N/A")),
            qPrintable(clock()));
        // Berlin and Paris tell the same time: no card, the switch off, no zone picker.
        QVERIFY(!shown(QStringLiteral("tid_device_time_mismatch")));
        auto* override = shown<SwitchTextField>(QStringLiteral("device_time_widget::override_timezone"));
        QVERIFY(override);
        QCOMPARE(override->titleLabel()->text(), panelText(QStringLiteral("override_timezone")));
        QVERIFY(!override->value());
        QVERIFY(!shown(QStringLiteral("tid_device_time_zone")));
        QVERIFY(shown<QWidget>(QStringLiteral("tid_device_time_refresh")));
    }

    void theSimpleViewIsOneLine()
    {
        panel(std::nullopt, DeviceTimeWidget::ViewType::SIMPLE);
        auto* line = shown<QLabel>(QStringLiteral("tid_device_time_simple"));
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("N/A"));
        rig_->streams().listOfDevices.add(
            QList<Device> { panelZonedDevice(QStringLiteral("Asia/Kolkata"), std::nullopt) });
        WidgetTestWindow::settle();
        QVERIFY(!line->text().isEmpty() && line->text() != QStringLiteral("N/A"));
        QVERIFY(!shown(QStringLiteral("tid_device_time_refresh")));
    }

    void keepingTheZoneHidesTheCardUntilTheSystemMoves()
    {
        panel(panelZonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London")));
        QVERIFY(shown(QStringLiteral("tid_device_time_mismatch")));
        const QString text = shown<QLabel>(QStringLiteral("tid_device_time_mismatch_text"))->text();
        QVERIFY2(text.contains(QStringLiteral("Europe/London"))
                && text.contains(QStringLiteral("Europe/Kyiv")) && !text.contains(QStringLiteral("{}")),
            qPrintable(text));
        WidgetTestWindow::click(shown(QStringLiteral("tid_device_time_keep_timezone")));
        QVERIFY(settle([this] { return !shown(QStringLiteral("tid_device_time_mismatch")); }));
        const std::optional<DocumentMap> stored = storedDevice();
        QCOMPARE(stored->value(QStringLiteral("acceptedSystemTimezone")).toText(),
            QStringLiteral("Europe/London"));
        QCOMPARE(stored->value(QStringLiteral("timezone")).toText(), QStringLiteral("Europe/Kyiv"));
        // The system reports yet another zone: the card is back.
        DocumentMap moved = *stored;
        moved.insert(QStringLiteral("systemTimezone"), QStringLiteral("America/New_York"));
        rig_->rig.put(QStringLiteral("devices/") + panelDevice, moved);
        QVERIFY(settle([this] { return shown(QStringLiteral("tid_device_time_mismatch")) != nullptr; }));
    }

    void usingTheDeviceZonePinsItAndShowsThePicker()
    {
        panel(panelZonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London")));
        WidgetTestWindow::click(shown(QStringLiteral("tid_device_time_use_device_timezone")));
        QVERIFY(settle([this] { return shown(QStringLiteral("tid_device_time_zone")) != nullptr; }));
        QVERIFY(!shown(QStringLiteral("tid_device_time_mismatch")));
        QCOMPARE(shown<InputField>(QStringLiteral("tid_device_time_zone"))->text(),
            QStringLiteral("Europe/London"));
        QVERIFY(shown<SwitchTextField>(QStringLiteral("device_time_widget::override_timezone"))->value());
        QVERIFY(clock().startsWith(QStringLiteral("Europe/London ")));
        const std::optional<DocumentMap> stored = storedDevice();
        QCOMPARE(stored->value(QStringLiteral("customTimeZone")), DocumentValue(true));
        QVERIFY(stored->value(QStringLiteral("acceptedSystemTimezone")).isNull());
    }

    void choosingAZoneInThePickerWritesIt()
    {
        panel(panelZonedDevice(QStringLiteral("Asia/Kolkata"), QStringLiteral("Europe/London"), true));
        auto* field = shown<InputField>(QStringLiteral("tid_device_time_zone"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("Asia/Kolkata"));
        WidgetTestWindow::click(field->lineEdit());
        auto* dialog = shown<ValuePickerDialogBase>(QStringLiteral("value_picker_dialog"));
        QVERIFY(dialog);
        // The wheel opens on Kolkata, labelled with its offset; one notch down is the next zone.
        const QList<TimeZoneChoices::Choice> choices
            = TimeZoneChoices::at(rig_->rig.clocked.time.dateTimeNow());
        qsizetype kolkata = -1;
        for (qsizetype i = 0; i < choices.size(); ++i) {
            if (choices.at(i).id == "Asia/Kolkata")
                kolkata = i;
        }
        QVERIFY(kolkata >= 0 && kolkata + 1 < choices.size());
        QCOMPARE(dialog->selectedIndex(), kolkata);
        QCOMPARE(choices.at(kolkata).label, QStringLiteral("Kolkata (+5:30)"));
        QWidget* viewport = dialog->wheel()->listView()->viewport();
        QWheelEvent down(QPointF(50, 175), QPointF(50, 175), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &down);
        WidgetTestWindow::click(shown(QStringLiteral("tid_dialog_submit")));
        const QString next = QString::fromUtf8(choices.at(kolkata + 1).id);
        QVERIFY(settle([this, next] {
            const std::optional<DocumentMap> stored = storedDevice();
            return stored && stored->value(QStringLiteral("timezone")).toText() == next;
        }));
        QVERIFY(settle([this, next] { return clock().startsWith(next + QLatin1Char(' ')); }));
    }

    void releasingTheZoneSyncsTheClockUntilATapCancelsIt()
    {
        panel(panelZonedDevice(QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London"), true));
        auto* override = shown<SwitchTextField>(QStringLiteral("device_time_widget::override_timezone"));
        QVERIFY(override->value());
        // No child is selected on this PC: the command is the system's.
        QVERIFY(!rig_->streams().selectedAvatar.currentValue());
        WidgetTestWindow::click(override);
        QVERIFY(settle([this] { return clock() == panelText(QStringLiteral("time_sync_in_progress")); }));
        QCOMPARE(storedDevice()->value(QStringLiteral("customTimeZone")), DocumentValue(false));
        QVERIFY(!shown(QStringLiteral("tid_device_time_zone")));
        const Action pending = rig_->streams().listOfUnhandledActions.currentValue()->constFirst();
        QCOMPARE(pending.action(), QStringLiteral("Time correction"));
        QCOMPARE(pending.userId(), QStringLiteral("SYSTEM_USER"));
        QCOMPARE(pending.targetDeviceId(), std::optional<QString>(panelDevice));
        auto* turning = window_->window()->findChild<AnimatedIconWidget*>();
        QVERIFY(turning && turning->isVisible() && turning->isAnimating());

        WidgetTestWindow::click(shown(QStringLiteral("tid_device_time_refresh")));
        QVERIFY(settle([this] { return clock().startsWith(QStringLiteral("Europe/Kyiv ")); }));
        const std::optional<DocumentMap> canceled = rig_->rig.store.read(
            QStringLiteral("accounts/") + CardRig::account + QStringLiteral("/actions"),
            pending.id().value_or(QString()));
        QVERIFY(canceled);
        QCOMPARE(canceled->value(QStringLiteral("failureReason")).toText(),
            QStringLiteral("The action was canceled"));
        QVERIFY(!turning->isVisible());
    }

    void anIdleTapAsksForATimeCorrection()
    {
        panel(panelZonedDevice(QStringLiteral("Europe/Kyiv"), std::nullopt));
        WidgetTestWindow::click(shown(QStringLiteral("tid_device_time_refresh")));
        QVERIFY(settle([this] { return clock() == panelText(QStringLiteral("time_sync_in_progress")); }));
        // Nothing else was written to the device.
        QCOMPARE(storedDevice()->value(QStringLiteral("customTimeZone")), DocumentValue(false));
    }
};

QTEST_MAIN(TestDeviceTimeWidget)
#include "test_device_time_widget.moc"

/*
 * Shows device time panels in several zone states, fed by a small family of devices kept in a test
 * rig instead of by a real account. The family is created when the first panel asks for it, and
 * the later panels share it. Its constructor starts the clock, stores the devices, requests a
 * resync and then waits until the streams carry all of this. Each panel then follows one device by
 * its id.
 */
#include "kit_gallery.h"

#include "services/action_service.h"
#include "support/widgets/card_rig.h"
#include "widgets/device/device_time_widget.h"
#include "widgets/state/guarded_task.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// A family on the embedded store for the panels to follow. Its fake clock is set to the real
// time and moved along with it, so the gallery's other animations keep running once it is
// installed. Kept for the whole run, like the gallery's own state.
struct GalleryTimeFamily {
    // The order matters: the clock holds the real time before anything is stored, and the wait
    // comes last, so a panel made afterwards finds its device and the pending action already in
    // the streams.
    GalleryTimeFamily()
    {
        rig.rig.clocked.clock.setNow(QDateTime::currentMSecsSinceEpoch());
        elapsed.start();
        // Moves the clock by the time that really passed, not by a fixed 16 ms, so late ticks add
        // no drift. Ticks at 16, 33 and 100 ms advance it by 16, 17 and 67, which again makes 100.
        QObject::connect(&driver, &QTimer::timeout, [this] {
            const qint64 now = elapsed.elapsed();
            rig.rig.clocked.clock.advance(now - moved);
            moved = now;
        });
        driver.start(16);
        rig.rig.put(QStringLiteral("accounts/") + CardRig::account,
            DocumentMap { { QStringLiteral("name"), QStringLiteral("Family") } });
        // d1 and d2 both differ from the zone their system reports; the last argument marks d2's
        // zone as set by hand. d3 agrees with its system, so its panel is about the resync alone.
        // d4 has a zone name that does not exist and no reported zone.
        store(QStringLiteral("d1"), QStringLiteral("Europe/Kyiv"), QStringLiteral("Europe/London"), false);
        store(QStringLiteral("d2"), QStringLiteral("Asia/Kolkata"), QStringLiteral("Europe/London"), true);
        store(QStringLiteral("d3"), QStringLiteral("America/St_Johns"), QStringLiteral("America/St_Johns"),
            false);
        store(QStringLiteral("d4"), QStringLiteral("Mars/Olympus"), std::nullopt, false);
        // A resync asked for d3 that the device has not handled yet.
        awaitFor<Outcome<void>>(
            &driver, QStringLiteral("gallery"),
            [this] {
                return rig.rig.actions->timeCorrectionAction(
                    nullptr, QStringLiteral("pc"), QStringLiteral("d3"));
            },
            [](Outcome<void>) {});
        // Both streams are empty optionals until their first value, hence the checks before the
        // sizes are read. The 4 must match the number of devices stored above, or the condition
        // cannot become true.
        rig.rig.settle([this] {
            const std::optional<QList<Device>>& devices = rig.streams().listOfDevices.currentValue();
            const std::optional<QList<Action>>& actions = rig.streams().listOfUnhandledActions.currentValue();
            return devices && devices->size() == 4 && actions && !actions->isEmpty();
        });
    }
    // Starts from the rig's standard device and replaces the three zone fields, then builds a new
    // device around them, since the changes were made to a copy.
    void store(const QString& id, const std::optional<QString>& zone, const std::optional<QString>& system,
        bool custom)
    {
        Device device = CardRig::device(id, QStringLiteral("PC ") + id);
        Device::Fields fields = device.fields();
        fields.timezone = zone;
        fields.systemTimezone = system;
        fields.customTimeZone = custom;
        rig.rig.put(QStringLiteral("devices/") + id, Device(id, device.name(), fields).forRequest());
    }

    // Members are destroyed in reverse order, so the timer and its connection go before the rig
    // whose clock they drive.
    CardRig rig { true };
    QTimer driver;
    QElapsedTimer elapsed;
    // Milliseconds of the elapsed time already handed to the fake clock.
    qint64 moved = 0;
};

// The static pointer is filled on the first call, so the rig costs nothing until a panel is built.
// No destructor runs at exit, because nothing deletes the object.
GalleryTimeFamily& galleryTimeFamily()
{
    static GalleryTimeFamily* family = new GalleryTimeFamily;
    return *family;
}

QWidget* galleryTimePanel(const QString& caption, DeviceTimeWidget::ViewType type, const QString& deviceId)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("gallery_time_panel"));
    // The object name in the selector keeps the border and white ground on this frame. A plain
    // QFrame rule would also reach child frames, and QLabel is one of those.
    frame->setStyleSheet(QStringLiteral(
        "QFrame#gallery_time_panel { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }"));
    frame->setFixedWidth(type == DeviceTimeWidget::ViewType::SIMPLE ? 220 : 420);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new DeviceTimeWidget(type, galleryTimeFamily().rig.deviceTimeServices(), deviceId));
    return KitGallery::captioned(caption, frame);
}

QWidget* buildGalleryDeviceTimePage()
{
    using Type = DeviceTimeWidget::ViewType;
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Device time panel"),
            QStringLiteral(
                "A device's clock as the product counts it: a zone mismatch to settle, a zone pinned "
                "by hand, a resync waiting for the device (tap the turning icon to cancel it), an "
                "unknown zone."),
            {
                galleryTimePanel(
                    QStringLiteral("Kyiv counted, London reported"), Type::ADVANCED, QStringLiteral("d1")),
                galleryTimePanel(QStringLiteral("pinned to Kolkata"), Type::ADVANCED, QStringLiteral("d2")),
                galleryTimePanel(QStringLiteral("resync pending"), Type::ADVANCED, QStringLiteral("d3")),
                galleryTimePanel(QStringLiteral("unknown zone"), Type::ADVANCED, QStringLiteral("d4")),
            }),
        KitGallery::section(QStringLiteral("Simple view"),
            QStringLiteral("One line: the time in the device's zone."),
            {
                galleryTimePanel(QStringLiteral("Kyiv"), Type::SIMPLE, QStringLiteral("d1")),
                galleryTimePanel(QStringLiteral("unknown zone"), Type::SIMPLE, QStringLiteral("d4")),
            }),
    });
}
} // namespace

const KitGallery::Registration galleryDeviceTimePage(
    QStringLiteral("Device time"), buildGalleryDeviceTimePage);

} // namespace zentavo

#include "widgets/chips/devices_text_widget.h"

#include "widgets/chips/chip_list.h"
#include "widgets/images/os_image_label.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <QPointer>

namespace zentavo {

DevicesTextWidget::DevicesTextWidget(QList<Device> devices, QWidget* parent)
    : QWidget(parent)
    , devices_(std::move(devices))
{
    FlowLayout* flow = ChipList::makeFlow(this, 0, 0);
    if (devices_.isEmpty()) {
        flow->addWidget(ChipList::makeEmptyDash(false));
        return;
    }
    for (const Device& device : devices_) {
        QLabel* symbol = OsImageLabel::make(device.getOsImage(std::nullopt, ChipList::symbolSize));
        auto* name = new PlainLabel(device.name());
        KitTextStyle::regular(14, QColor::fromRgba(ChipList::textColour)).applyTo(name);
        QPointer<DevicesTextWidget> self(this);
        flow->addWidget(ChipList::makeChip(symbol, name, [self, device] {
            if (self)
                onTapDevice(device, self);
        }));
    }
}

DevicesTextWidget* DevicesTextWidget::single(const std::optional<Device>& device, QWidget* parent)
{
    return new DevicesTextWidget(device ? QList<Device> { *device } : QList<Device> {}, parent);
}

void DevicesTextWidget::onTapDevice(const Device& device, QWidget* context)
{
    ScreenOpeners::shared().openMobileDeviceDetailScreen(context, device.id(), false).then([] {});
}

} // namespace zentavo

#include "moc_devices_text_widget.cpp"

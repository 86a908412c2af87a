#include "ui/devices/device_heartbeat_metrics_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "ui/devices/general_heartbeat_chart.h"
#include "ui/devices/zentavo_box_heartbeat_chart.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/elided_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int chartMinimumWidth = 360;
constexpr int chartMinimumHeight = 420;
} // namespace

DeviceHeartbeatMetricsDialog::DeviceHeartbeatMetricsDialog(
    const DevicesServices& services, const Device& device, QWidget* parent)
    : QWidget(parent)
    , device_(device)
{
    setObjectName(QStringLiteral("DeviceHeartbeatMetricsDialog"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 16, 24);
    auto* head = new QHBoxLayout;
    auto* title = new ElidedLabel(QString(), this);
    title->setObjectName(QStringLiteral("heartbeatTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFullText(this->title());
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    head->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText), 24),
        .onPressed =
            [this] {
                chart_->close();
                BlurredPopup::close(this);
            },
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
        .id = QStringLiteral("close_heartbeat_metrics_dialog"),
    }));
    column->addLayout(head);
    if (device.isZentavoBox())
        chart_ = new ZentavoBoxHeartbeatChart(services, device.id(), this);
    else
        chart_ = new GeneralHeartbeatChart(services, device.id(), this);
    column->addWidget(chart_, 1);
    // Inside the sheet's body, which is at most a dialog's width: wider, its right side with the
    // range and the close button would be cut off.
    setMinimumSize(chartMinimumWidth, chartMinimumHeight);
}

QSize DeviceHeartbeatMetricsDialog::sizeHint() const
{
    return QSize(DialogMetrics::maxDialogWidth, chartMinimumHeight);
}

QString DeviceHeartbeatMetricsDialog::title() const
{
    const QString name = device_.name().isEmpty() ? QStringLiteral("?????") : device_.name();
    return StringExtensions::inject(
        LocKey(QStringLiteral("device_heartbeat_dialog"), QStringLiteral("title")).text(), name);
}

} // namespace zentavo

#include "moc_device_heartbeat_metrics_dialog.cpp"

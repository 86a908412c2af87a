#include "widgets/device/device_time_widget.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/device/time_zone_choices.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/state/guarded_task.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/animated_icon_widget.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString deviceTimePage = QStringLiteral("device_time_widget");

LocKey deviceTimeLoc(const QString& key)
{
    return LocKey(deviceTimePage, key);
}

QString deviceTimeText(const QString& key)
{
    return deviceTimeLoc(key).text();
}

constexpr int deviceTimeIconSize = 24;
constexpr qint64 deviceTimeTurnMs = 2000;
const QString deviceTimeNone = QStringLiteral("N/A");

QLabel* deviceTimeLabel(const KitTextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}
} // namespace

DeviceTimeWidget::DeviceTimeWidget(
    ViewType viewType, DeviceTimeModel::Services services, QString deviceId, QWidget* parent)
    : QWidget(parent)
    , viewType_(viewType)
    , model_(new DeviceTimeModel(services, std::move(deviceId), this))
{
    setObjectName(QStringLiteral("device_time_widget"));
    if (viewType_ == ViewType::SIMPLE)
        buildSimple();
    else
        buildAdvanced();
    connect(model_, &DeviceTimeModel::changed, this, &DeviceTimeWidget::render);
    render();
}

void DeviceTimeWidget::buildSimple()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    simple_ = deviceTimeLabel(KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)), this);
    simple_->setObjectName(QStringLiteral("tid_device_time_simple"));
    column->addWidget(simple_);
}

void DeviceTimeWidget::buildAdvanced()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    advanced_ = new QWidget(this);
    outer->addWidget(advanced_);
    auto* column = new QVBoxLayout(advanced_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The clock row: the zone and its time, and the resync icon.
    auto* clockRow = new QHBoxLayout;
    clockRow->setSpacing(12);
    auto* clockTexts = new QVBoxLayout;
    clockTexts->setSpacing(2);
    QLabel* clockTitle = deviceTimeLabel(
        KitTextStyle::regular(13, KitPalette::color(KitPalette::labelGrey, 0.7)), advanced_);
    clockTitle->setText(deviceTimeText(QStringLiteral("time_label")));
    clock_ = deviceTimeLabel(KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)), advanced_);
    clock_->setObjectName(QStringLiteral("tid_device_time_clock"));
    clockTexts->addWidget(clockTitle);
    clockTexts->addWidget(clock_);
    clockRow->addLayout(clockTexts, 1);

    auto* icons = new QWidget;
    icons->setFixedSize(deviceTimeIconSize, deviceTimeIconSize);
    auto* stack = new QStackedLayout(icons);
    refreshIdle_ = MaterialIconFont::label(
        MaterialGlyph::refresh, KitPalette::color(KitPalette::darkBlue), deviceTimeIconSize, icons);
    refreshTurning_ = new AnimatedIconWidget(MaterialGlyph::refresh, KitPalette::color(KitPalette::outline),
        deviceTimeIconSize, IconAnimationType::rotation, deviceTimeTurnMs, icons);
    stack->addWidget(refreshIdle_);
    stack->addWidget(refreshTurning_);
    refresh_ = new InkWellT(
        icons, [this] { run([this] { return model_->refreshTapped(); }); },
        QStringLiteral("tid_device_time_refresh"), advanced_);
    refresh_->setCursor(Qt::PointingHandCursor);
    clockRow->addWidget(refresh_, 0, Qt::AlignVCenter);
    column->addLayout(clockRow);

    // The mismatch card: the two zones and the two ways to settle them.
    mismatch_ = new QFrame(advanced_);
    mismatch_->setObjectName(QStringLiteral("tid_device_time_mismatch"));
    const QColor orange = KitPalette::color(KitPalette::orange);
    mismatch_->setStyleSheet(
        QStringLiteral("QFrame#tid_device_time_mismatch { background: %1; border: 1px solid "
                       "%2; border-radius: 12px; }")
            .arg(KitPalette::color(KitPalette::orange, 0.05).name(QColor::HexArgb),
                KitPalette::color(KitPalette::orange, 0.3).name(QColor::HexArgb)));
    auto* card = new QVBoxLayout(mismatch_);
    card->setContentsMargins(12, 12, 12, 12);
    card->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(MaterialIconFont::label(MaterialGlyph::accessTime, orange, 20, mismatch_));
    QLabel* title
        = deviceTimeLabel(KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)), mismatch_);
    title->setText(deviceTimeText(QStringLiteral("timezone_mismatch_title")));
    titleRow->addWidget(title, 1);
    card->addLayout(titleRow);
    mismatchText_ = deviceTimeLabel(
        KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey)), mismatch_);
    mismatchText_->setObjectName(QStringLiteral("tid_device_time_mismatch_text"));
    card->addWidget(mismatchText_);
    auto* useDevice = new ProgressButton({
        .id = QStringLiteral("tid_device_time_use_device_timezone"),
        .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> { return model_->useDeviceTimezone(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = deviceTimeText(QStringLiteral("use_device_timezone")),
    });
    auto* keep = new ProgressButton({
        .id = QStringLiteral("tid_device_time_keep_timezone"),
        .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> { return model_->keepZentavoTimezone(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = deviceTimeText(QStringLiteral("keep_zentavo_timezone")),
    });
    for (ProgressButton* button : { useDevice, keep }) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->addWidget(button);
    }
    column->addWidget(mismatch_);

    // The override switch.
    override_ = new SwitchTextField({
        .onChanged
        = [this](bool custom) { run([this, custom] { return model_->setCustomTimeZone(custom); }); },
        .title = deviceTimeText(QStringLiteral("override_timezone")),
        .tooltip = deviceTimeText(QStringLiteral("override_timezone_tooltip")),
    });
    TestableWrapper::wrapTestable(override_, deviceTimePage + QStringLiteral("::override_timezone"));
    column->addWidget(override_);

    // The zone picker, while the zone is pinned.
    zoneRow_ = new QWidget(advanced_);
    auto* zoneLayout = new QHBoxLayout(zoneRow_);
    zoneLayout->setContentsMargins(0, 0, 0, 0);
    zoneLayout->setSpacing(12);
    QLabel* zoneLabel
        = deviceTimeLabel(KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)), zoneRow_);
    zoneLabel->setWordWrap(false);
    zoneLabel->setText(deviceTimeText(QStringLiteral("timezone_label")));
    zoneLayout->addWidget(zoneLabel);
    QList<QString> zones;
    QHash<QString, QString> labels;
    for (const TimeZoneChoices::Choice& choice : TimeZoneChoices::at(model_->now())) {
        const QString name = QString::fromUtf8(choice.id);
        zones.append(name);
        labels.insert(name, choice.label);
    }
    const std::optional<QString> zone = model_->device() ? model_->device()->fields().timezone : std::nullopt;
    zone_ = new ValuePickerField<QString>({
        .id = QStringLiteral("tid_device_time_zone"),
        .dialogTitle = deviceTimeText(QStringLiteral("timezone_label")),
        .items = zones,
        .value = zone,
        .onChanged =
            [this](const std::optional<QString>& chosen) {
                if (chosen)
                    run([this, name = *chosen] { return model_->chooseTimeZone(name); });
            },
        .valueText = [](const std::optional<QString>& chosen) { return chosen.value_or(deviceTimeNone); },
        .itemLabel = [labels](const QString& name) { return labels.value(name, name); },
        .fontSize = 24,
    });
    zoneLayout->addWidget(zone_, 1);
    column->addWidget(zoneRow_);
}

void DeviceTimeWidget::render()
{
    const std::optional<Device>& device = model_->device();
    if (viewType_ == ViewType::SIMPLE) {
        const std::optional<QString> zone = device ? device->fields().timezone : std::nullopt;
        simple_->setText(model_->familyLocalTime(zone).value_or(deviceTimeNone));
        return;
    }
    advanced_->setVisible(device.has_value());
    if (!device)
        return;
    const Device::Fields& fields = device->fields();
    clock_->setText(model_->clockText(deviceTimeText(QStringLiteral("time_sync_in_progress"))));
    const bool syncing = model_->isSyncing();
    auto* stack = static_cast<QStackedLayout*>(refreshIdle_->parentWidget()->layout());
    stack->setCurrentWidget(syncing ? static_cast<QWidget*>(refreshTurning_) : refreshIdle_);

    const bool attention = model_->needsAttention();
    if (attention) {
        const QStringList values = model_->mismatchValues();
        QString text = deviceTimeText(QStringLiteral("timezone_mismatch_description"));
        for (const QString& value : values)
            text = StringExtensions::inject(text, value);
        mismatchText_->setText(text);
    }
    mismatch_->setVisible(attention);

    override_->setValue(fields.customTimeZone);
    zoneRow_->setVisible(fields.customTimeZone);
    zone_->setValue(fields.timezone);
}

void DeviceTimeWidget::run(std::function<QCoro::Task<Outcome<void>>()> step)
{
    awaitFor<Outcome<void>>(this, QStringLiteral("DeviceTimeWidget"), std::move(step), [](Outcome<void>) {});
}

} // namespace zentavo

#include "moc_device_time_widget.cpp"

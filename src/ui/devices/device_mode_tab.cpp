#include "ui/devices/device_mode_tab.h"

#include "foundation/app_constants.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/mode_rule_service.h"
#include "ui/devices/devices_services.h"
#include "widgets/fields/switch_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

const QStringList modeDayKeys { QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
    QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun") };

QString modeTabText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The allow row: while the switch is locked a press anywhere on it explains why.
class ModeAllowRow : public QWidget {
public:
    ModeAllowRow(std::function<void()> onLockedTap, QWidget* parent)
        : QWidget(parent)
        , onLockedTap_(std::move(onLockedTap))
    {
    }
    bool locked = false;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (locked && event->button() == Qt::LeftButton) {
            event->accept();
            onLockedTap_();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> onLockedTap_;
};

QPushButton* modeLinkButton(const QString& label, char32_t glyph, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(MaterialIconFont::icon(glyph, colour, 18), label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
            .arg(colour.name()));
    return button;
}

} // namespace

QString DeviceModeTab::blockedReason(const Profile& mode)
{
    return QStringLiteral("The the mode ") + mode.displayName()
        + QStringLiteral(" has been temporarily blocked on device");
}

QString DeviceModeTab::unblockedReason(const Profile& mode)
{
    return QStringLiteral("The the mode ") + mode.displayName()
        + QStringLiteral(" has been unblocked on device");
}

DeviceModeTab::DeviceModeTab(const DevicesServices& services, QString deviceId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    setObjectName(QStringLiteral("DeviceModeTab"));
    // The popup gives its tabs the room of a phone screen at least; the lists scroll within.
    setMinimumHeight(minimumTabHeight);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("spinner"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitScrollStyle::apply(scroll, KitPalette::color(KitPalette::white), KitScrollStyle::lightHandle());
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(8);
    scroll->setWidget(content_);
    frame_->addContent(scroll);
}

DeviceModeTab::~DeviceModeTab()
{
    dispose();
}

void DeviceModeTab::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        streams.listOfModeRules.removeListener(rulesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DeviceModeTab::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        if (!modes) {
            modes_.reset();
        } else {
            QList<Profile> sorted = *modes;
            // Plain code-unit order, capitals first, as the names are stored.
            std::stable_sort(sorted.begin(), sorted.end(), [](const Profile& a, const Profile& b) {
                return QString::compare(a.displayName(), b.displayName(), Qt::CaseSensitive) < 0;
            });
            modes_ = std::move(sorted);
        }
        updState();
    });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              device_.reset();
              for (const Device& device : devices.value_or(QList<Device> {})) {
                  if (device.id() == deviceId_) {
                      device_ = device;
                      break;
                  }
              }
              updState();
          });
    rulesListener_
        = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& rules) {
              restricted_ = ModeRuleService::filterByType(rules.value_or(QList<ModeRule> {}));
              updState();
          });
    co_return;
}

std::optional<ModeRule> DeviceModeTab::blockingRule(const QString& modeId) const
{
    if (modeId.isEmpty())
        return std::nullopt;
    return s_.modeRules.isRestrictedModeRuleExist(restricted_, s_.time.dateTimeNow(), deviceId_, modeId);
}

bool DeviceModeTab::isBlockedElsewhere(const QString& modeId) const
{
    if (modeId.isEmpty())
        return false;
    const std::optional<ModeRule> own = ModeRuleService::findDeviceBlockRule(restricted_, deviceId_, modeId);
    QList<ModeRule> others = restricted_;
    if (own)
        others.removeIf([&own](const ModeRule& rule) { return rule.id() == own->id(); });
    return s_.modeRules.isRestrictedModeRuleExist(others, s_.time.dateTimeNow(), deviceId_, modeId)
        .has_value();
}

void DeviceModeTab::build()
{
    if (isLoading()) {
        frame_->showLoading();
        return;
    }
    frame_->showContent();
    Shown now { .modes = *modes_,
        .modeIds = {},
        .rules = restricted_,
        .deviceName = device_->name(),
        .expanded = expanded_,
        .day = s_.time.dateTimeNow().date() };
    for (const Profile& mode : *modes_)
        now.modeIds.append(mode.id());
    if (shown_ && *shown_ == now)
        return;
    shown_ = std::move(now);
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, so that nothing finds the old controls.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    auto* info = new RoundedBox(KitPalette::color(KitPalette::brandBlue, 0.1), std::nullopt, 8, content_);
    info->setObjectName(QStringLiteral("modesInfo"));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    auto* infoText = new PlainLabel(modeTabText("page_device_view", "modes_tooltip_text"), info);
    infoText->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(infoText);
    infoRow->addWidget(infoText, 1);
    auto* deviceName = new PlainLabel(device_->name(), info);
    deviceName->setObjectName(QStringLiteral("modesDeviceName"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(deviceName);
    infoRow->addWidget(deviceName);
    column_->addWidget(info);
    for (const Profile& mode : *modes_)
        column_->addWidget(drawMode(mode));
    column_->addStretch(1);
}

QWidget* DeviceModeTab::drawMode(const Profile& mode)
{
    const bool enabled = !mode.blocked();
    const QColor grey = KitPalette::color(KitPalette::mutedGrey);
    const QColor modeColour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    const QColor accent = enabled ? modeColour : grey;
    const QColor ink = enabled ? KitPalette::color(KitPalette::darkText) : grey;
    const bool expanded = expanded_ && *expanded_ == mode.id();

    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, content_);
    card->setObjectName(QStringLiteral("modeCard_") + mode.id());
    card->setContentsMargins(1, 1, 1, 1);
    auto* body = new QVBoxLayout(card);
    body->setContentsMargins(12, 12, 12, 8);
    body->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(
        new ModeImageWidget(40, mode, enabled ? std::nullopt : std::optional<QColor>(grey), card));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* name = new ElidedLabel(QString(), card);
    name->setTextFormat(Qt::PlainText);
    name->setFullText(StringExtensions::toCapitalize(mode.displayName()));
    KitTextStyle::boldFace(16, ink).applyTo(name);
    names->addWidget(name);
    auto* edit = modeLinkButton(modeTabText("global", "edit"), MaterialGlyph::edit, accent, card);
    TestableWrapper::wrapTestable(edit, QStringLiteral("tid_mode_edit_") + mode.displayName());
    connect(edit, &QPushButton::clicked, this, [this, id = mode.id()] {
        [](QWidget* on, QString modeId) -> QCoro::Task<void> {
            co_await ScreenOpeners::shared().openMobileModeView(
                on, MobileModeViewArguments { .modeId = modeId, .tabIndex = 0 });
        }(this, id);
    });
    names->addWidget(edit, 0, Qt::AlignLeft);
    head->addLayout(names, 1);
    body->addLayout(head);

    // The days: today's row alone while collapsed; the card grows to the week when expanded.
    auto* days = new QWidget(card);
    days->setObjectName(QStringLiteral("days"));
    auto* dayRows = new QVBoxLayout(days);
    dayRows->setContentsMargins(0, 0, 0, 0);
    dayRows->setSpacing(4);
    const QDateTime now = s_.time.dateTimeNow();
    const int today = now.date().dayOfWeek() - 1;
    const QStringList dayNames = AppConstants::DAYS_FULL_MODES();
    for (int day = 0; day < 7; ++day) {
        if (!expanded && day != today)
            continue;
        auto* row = new QHBoxLayout;
        QString dayName = dayNames.value(day);
        if (day == today)
            dayName += QStringLiteral(" (") + modeTabText("date_selection_type", "today").toLower()
                + QStringLiteral(")");
        auto* label = new PlainLabel(dayName, days);
        (day == today ? KitTextStyle::boldFace(14, ink) : KitTextStyle::regular(14, ink)).applyTo(label);
        row->addWidget(label, 1, Qt::AlignTop);
        auto* slotColumn = new QVBoxLayout;
        slotColumn->setSpacing(2);
        const QList<TimeSlot> daySlots = mode.getTimeSlots(modeDayKeys.at(day));
        QStringList lines;
        for (const TimeSlot& slot : daySlots)
            lines.append(slot.toFriendlyString(s_.time.now()));
        if (lines.isEmpty())
            lines.append(modeTabText("page_user", "not_available"));
        for (const QString& line : lines) {
            auto* slotLabel = new PlainLabel(line, days);
            slotLabel->setObjectName(QStringLiteral("slot"));
            KitTextStyle::regular(14, ink).applyTo(slotLabel);
            slotColumn->addWidget(slotLabel);
        }
        auto* slotBox = new QWidget(days);
        slotBox->setFixedWidth(160);
        slotBox->setLayout(slotColumn);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        row->addWidget(slotBox);
        dayRows->addLayout(row);
    }
    body->addWidget(days);
    if (expanded && isVisible()) {
        auto* grow = new QPropertyAnimation(days, "maximumHeight", days);
        grow->setDuration(expandMs);
        grow->setEasingCurve(QEasingCurve::OutCubic);
        grow->setStartValue(days->sizeHint().height() / 7);
        grow->setEndValue(days->sizeHint().height());
        connect(
            grow, &QPropertyAnimation::finished, days, [days] { days->setMaximumHeight(QWIDGETSIZE_MAX); });
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }

    auto* more = expanded
        ? modeLinkButton(modeTabText("switch_mode", "hide_all"), MaterialGlyph::keyboardArrowUp, accent, card)
        : modeLinkButton(
            modeTabText("switch_mode", "show_all"), MaterialGlyph::keyboardArrowDown, accent, card);
    more->setObjectName(expanded ? QStringLiteral("hide_all") : QStringLiteral("show_all"));
    connect(more, &QPushButton::clicked, this, [this, id = mode.id(), expanded] {
        updState([this, id, expanded] {
            if (expanded)
                expanded_.reset();
            else
                expanded_ = id;
        });
    });
    body->addWidget(more, 0, Qt::AlignLeft);

    body->addWidget(new Divider({ .margin = 1 }, card));

    // Locked while the mode is switched off for the family, or while another rule blocks it here.
    const bool elsewhere = isBlockedElsewhere(mode.id());
    auto* allow = new ModeAllowRow(
        [enabled] {
            if (!enabled)
                ToastSink::show(modeTabText("global", "message_mode_disabled"), ToastType::INFO);
        },
        card);
    allow->setObjectName(QStringLiteral("allowRow"));
    allow->locked = !enabled || elsewhere;
    auto* allowLayout = new QVBoxLayout(allow);
    allowLayout->setContentsMargins(0, 0, 0, 0);
    auto* allowLine = new QHBoxLayout;
    auto* allowText = new PlainLabel(
        StringExtensions::inject(modeTabText("page_device_view", "allow_mode_on"), device_->name()), allow);
    allowText->setWordWrap(true);
    KitTextStyle::regular(14, ink).applyTo(allowText);
    allowLine->addWidget(allowText, 1);
    auto* toggle = new SwitchField(
        SwitchField::Params {
            .value = !isBlocked(mode.id()),
            .onChanged = [this, mode](bool allowed) { toggleModeAvailability(!allowed, mode); },
            .readOnly = allow->locked,
        },
        allow);
    toggle->setObjectName(QStringLiteral("allowSwitch"));
    allowLine->addWidget(toggle);
    allowLayout->addLayout(allowLine);
    if (enabled && elsewhere) {
        auto* hint = new PlainLabel(modeTabText("page_device_view", "mode_blocked_by_mode_rules"), allow);
        hint->setObjectName(QStringLiteral("blockedElsewhereHint"));
        hint->setWordWrap(true);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::orange)).applyTo(hint);
        allowLayout->addWidget(hint);
    }
    body->addWidget(allow);
    return card;
}

void DeviceModeTab::toggleModeAvailability(bool block, const Profile& mode)
{
    if (block) {
        [](QPointer<DeviceModeTab> self, const DevicesServices& s, Profile chosen,
            QString deviceId) -> QCoro::Task<void> {
            const Outcome<QString> added = co_await s.modeRules.blockModeForDevice(chosen, deviceId);
            if (!added.ok()) {
                ToastSink::show(added.error().message(), ToastType::ERROR);
                // The switch goes back to what the rules say.
                if (self) {
                    self->shown_.reset();
                    self->updState();
                }
                co_return;
            }
            const Outcome<void> logged = co_await s.actions.modeRuleAction(blockedReason(chosen), deviceId);
            if (!logged.ok())
                ToastSink::show(logged.error().message(), ToastType::ERROR);
            else
                ToastSink::show(modeTabText("global", "message_save"));
        }(this, s_, mode, deviceId_);
        return;
    }
    // Only the tab's own block is lifted; the action is written once it is gone.
    const std::optional<ModeRule> own
        = ModeRuleService::findDeviceBlockRule(restricted_, deviceId_, mode.id());
    if (!own || isBlockedElsewhere(mode.id())) {
        shown_.reset();
        updState();
        return;
    }
    [](QPointer<DeviceModeTab> self, const DevicesServices& s, Profile chosen, QString deviceId,
        std::optional<QString> ruleId) -> QCoro::Task<void> {
        const Outcome<void> removed = co_await s.modeRules.remove(ruleId);
        if (!removed.ok()) {
            ToastSink::show(removed.error().message(), ToastType::ERROR);
            if (self) {
                self->shown_.reset();
                self->updState();
            }
            co_return;
        }
        const Outcome<void> logged = co_await s.actions.modeRuleAction(unblockedReason(chosen), deviceId);
        if (!logged.ok())
            ToastSink::show(logged.error().message(), ToastType::ERROR);
        else
            ToastSink::show(modeTabText("global", "message_save"));
    }(this, s_, mode, deviceId_, own->id());
}

} // namespace zentavo

#include "moc_device_mode_tab.cpp"

#include "ui/devices/device_user_tab.h"

#include "cloud/field_value.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/user_type.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/device_service.h"
#include "ui/devices/devices_services.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// A bordered card that answers a press anywhere on it.
class UserTabCard : public RoundedBox {
public:
    UserTabCard(std::function<void()> onTap, QWidget* parent)
        : RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("userCard"));
        setContentsMargins(1, 1, 1, 1);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->setAccepted(event->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap_();
        RoundedBox::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

QString userTabSaved()
{
    return LocKey(QStringLiteral("global"), QStringLiteral("message_save")).text();
}

} // namespace

DeviceUserTab::DeviceUserTab(const DevicesServices& services, QString deviceId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , deviceId_(std::move(deviceId))
{
    setObjectName(QStringLiteral("DeviceUserTab"));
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
    column_->setSpacing(12);
    scroll->setWidget(content_);
    frame_->addContent(scroll);
}

DeviceUserTab::~DeviceUserTab()
{
    dispose();
}

void DeviceUserTab::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfDevices.removeListener(devicesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> DeviceUserTab::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              avatars_ = avatars;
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
    co_return;
}

void DeviceUserTab::build()
{
    if (isLoading()) {
        frame_->showLoading();
        return;
    }
    frame_->showContent();
    Shown now { .avatars = *avatars_, .barred = device_->fields().usersBlackList, .picked = picked_ };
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
    auto* pick = new InputDropdownField<RegisteredAvatarsGroup>(
        InputDropdownField<RegisteredAvatarsGroup>::Params {
            .id = QStringLiteral("edit_mode::pre_select"),
            .label = LocKey(QStringLiteral("edit_mode"), QStringLiteral("pre_select")).text(),
            .items = RegisteredAvatarsGroupExtension::values(),
            .value = picked_,
            .onChanged
            = [this](const std::optional<RegisteredAvatarsGroup>& group) { onQuickAvatarSelect(group); },
            .itemLabel =
                [](const RegisteredAvatarsGroup& group) {
                    return RegisteredAvatarsGroupExtension::title(group);
                },
            .prefixIcon = MaterialIconFont::label(MaterialGlyph::group, KitPalette::label(), 24),
        },
        content_);
    column_->addWidget(pick);
    for (const Avatar& avatar : *avatars_)
        column_->addWidget(drawUserItem(avatar));
    column_->addStretch(1);
}

QWidget* DeviceUserTab::drawUserItem(const Avatar& avatar)
{
    auto* card = new UserTabCard([this, avatar] { toggleUserAvailability(avatar); }, content_);
    TestableWrapper::wrapTestable(card, QStringLiteral("tid_mode_dialog_avatar_card_") + avatar.name());
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(
        new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 48 }, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(QString(), card);
    name->setObjectName(QStringLiteral("avatarName"));
    name->setTextFormat(Qt::PlainText);
    name->setFullText(avatar.name());
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(name);
    texts->addWidget(name);
    auto* type = new PlainLabel(title(avatar.userType()), card);
    KitTextStyle::regular(14, KitPalette::label()).applyTo(type);
    texts->addWidget(type);
    row->addLayout(texts, 1);
    const bool allowed = !device_->fields().usersBlackList.contains(DocumentValue(avatar.userId()));
    auto* toggle
        = new SwitchField(SwitchField::Params { .value = allowed,
                              .onChanged = [this, avatar](bool) { toggleUserAvailability(avatar); } },
            card);
    toggle->setObjectName(QStringLiteral("allowed"));
    row->addWidget(toggle);
    return card;
}

void DeviceUserTab::toggleUserAvailability(const Avatar& avatar)
{
    if (!device_)
        return;
    // Only the one user changes in the stored list: a bar or an allow made meanwhile on
    // another screen stays as it is.
    const DocumentList one { DocumentValue(avatar.userId()) };
    const bool barred = device_->fields().usersBlackList.contains(one.first());
    write(DocumentMap {
        { QStringLiteral("usersBlackList"),
            barred ? FieldValue::arrayRemove(one) : FieldValue::arrayUnion(one) },
    });
}

void DeviceUserTab::onQuickAvatarSelect(const std::optional<RegisteredAvatarsGroup>& group)
{
    picked_ = group;
    if (!group || !avatars_ || !device_)
        return;
    auto inGroup = [group](const Avatar& avatar) {
        switch (*group) {
        case RegisteredAvatarsGroup::ALL:
            return true;
        case RegisteredAvatarsGroup::CHILDREN:
            return !avatar.isAdmin();
        case RegisteredAvatarsGroup::PARENTS:
            return avatar.isAdmin();
        case RegisteredAvatarsGroup::NONE:
            return false;
        }
        return false;
    };
    QStringList picked;
    for (const Avatar& avatar : *avatars_) {
        if (inGroup(avatar))
            picked.append(avatar.userId());
    }
    DocumentList barred;
    for (const Avatar& avatar : *avatars_) {
        if (!picked.contains(avatar.userId()))
            barred.append(DocumentValue(avatar.userId()));
    }
    write(DocumentMap { { QStringLiteral("usersBlackList"), barred } });
}

void DeviceUserTab::write(DocumentMap fields)
{
    [](QPointer<DeviceUserTab> self, DeviceService& devices, QString id,
        DocumentMap change) -> QCoro::Task<void> {
        const Outcome<void> outcome = co_await devices.update(id, std::move(change));
        if (outcome.ok()) {
            ToastSink::show(userTabSaved());
            co_return;
        }
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
        // The switches go back to the stored list.
        if (self) {
            self->shown_.reset();
            self->updState();
        }
    }(this, s_.devices, deviceId_, std::move(fields));
}

} // namespace zentavo

#include "moc_device_user_tab.cpp"

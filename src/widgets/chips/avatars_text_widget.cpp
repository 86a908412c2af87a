#include "widgets/chips/avatars_text_widget.h"

#include "widgets/chips/chip_list.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <QPointer>

namespace zentavo {

AvatarsTextWidget::AvatarsTextWidget(QList<Avatar> avatars, int index, QWidget* parent)
    : QWidget(parent)
    , avatars_(std::move(avatars))
    , index_(index)
{
    FlowLayout* flow = ChipList::makeFlow(this, 0, 0);
    if (avatars_.isEmpty()) {
        flow->addWidget(ChipList::makeEmptyDash(true));
        return;
    }
    for (const Avatar& avatar : avatars_) {
        const bool system = avatar.id() == systemUserId;
        QWidget* picture = nullptr;
        if (!system)
            picture = new AvatarImageWidgetNew(
                { .avatar = avatar, .size = ChipList::symbolSize, .borderWidth = 1 });
        auto* name = new PlainLabel(avatar.name());
        KitTextStyle::boldFace(14, QColor::fromRgba(ChipList::textColour)).applyTo(name);
        std::function<void()> onTap;
        if (!system) {
            QPointer<AvatarsTextWidget> self(this);
            onTap = [self, avatar] {
                if (self)
                    onTapAvatar(avatar, self->index_, self);
            };
        }
        flow->addWidget(ChipList::makeChip(picture, name, std::move(onTap)));
    }
}

AvatarsTextWidget* AvatarsTextWidget::single(const std::optional<Avatar>& avatar, QWidget* parent)
{
    return new AvatarsTextWidget(avatar ? QList<Avatar> { *avatar } : QList<Avatar> {}, 0, parent);
}

void AvatarsTextWidget::onTapAvatar(const Avatar& avatar, int index, QWidget* context)
{
    ScreenOpeners::shared()
        .openMobileAvatarSettingsView(
            context, MobileAvatarSettingsArgs { .index = index, .avatarId = avatar.id() })
        .then([] {});
}

} // namespace zentavo

#include "moc_avatars_text_widget.cpp"

/*
 * Offers a list of avatars as a dropdown and reports a pick through the chosen signal. The
 * dropdown does not exist until setAvatars first runs, so field() is null before that. Later calls
 * keep it while the list compares equal and rebuild it otherwise, since its items are fixed when
 * it is made.
 */
#include "ui/economy/avatar_picker.h"

#include "foundation/loc_key.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr double pictureSize = 24;

QWidget* avatarRow(const Avatar& avatar)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(
        new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = pictureSize }));
    layout->addWidget(new PlainLabel(avatar.name()), 1);
    return row;
}

} // namespace

AvatarPicker::AvatarPicker(const QString& page, QWidget* parent)
    : QWidget(parent)
    , page_(page)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AvatarPicker::setAvatars(const QList<Avatar>& avatars, const std::optional<Avatar>& selected)
{
    std::optional<Avatar> value;
    // The value is taken from the new list, so it carries the list's current data; a selected
    // avatar whose id is not in the list leaves the field without a value.
    for (const Avatar& avatar : avatars)
        if (selected && avatar.id() == selected->id())
            value = avatar;
    // The cast holds because this method is the one place that sets field_, always to this type.
    if (field_ && avatars == avatars_) {
        static_cast<InputDropdownField<Avatar>*>(field_)->setValue(value);
        return;
    }
    avatars_ = avatars;
    // Deleting null on the first call does nothing; later, deleting the old field also takes it
    // out of the layout.
    delete field_;
    const LocKey label(page_, QStringLiteral("assigned_to"));
    field_ = new InputDropdownField<Avatar>(InputDropdownField<Avatar>::Params {
        .id = label.joinedKey(),
        .findValue = [](const Avatar& avatar) { return avatar.name(); },
        .label = label.text(),
        .items = avatars,
        .value = value,
        .onChanged =
            [this](const std::optional<Avatar>& avatar) {
                // A cleared value emits nothing.
                if (avatar)
                    Q_EMIT chosen(*avatar);
            },
        .itemLabel = [](const Avatar& avatar) { return avatar.name(); },
        .itemBuilder = [](const Avatar& avatar) { return avatarRow(avatar); },
    });
    layout()->addWidget(field_);
}

} // namespace zentavo

#include "moc_avatar_picker.cpp"

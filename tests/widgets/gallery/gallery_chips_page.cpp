/*
 * Builds a gallery page of chips for avatars, modes and devices, and of user picker rows, from
 * sample records made in code. Small helpers turn an id, a name and a few values into each record,
 * and the page builder hands those records to the widgets under show. Filled widgets stand beside
 * ones given no data, so both looks can be compared. Taps on the rows are passed to the gallery's
 * report. The registration at the end ties the page title to the builder.
 */
#include "kit_gallery.h"

#include "foundation/loc_key.h"
#include "widgets/chips/avatar_selector_row_widget.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"

namespace zentavo {

namespace {
// The colour is unsigned because a value such as 0xFFF58F00 is larger than a signed 32-bit integer
// can hold. The id stays outside the fields and goes to the constructor by itself.
Avatar galleryChipAvatar(const QString& id, const QString& name, UserType type, quint32 colour)
{
    Avatar::Fields f;
    f.name = name;
    f.userType = type;
    f.bgColor = colour;
    return Avatar(id, f);
}

Profile galleryChipMode(const QString& id, const QString& name, qint64 icon, qint64 colour)
{
    Profile::Fields f;
    f.name = name;
    f.icon = icon;
    f.bgColor = colour;
    return Profile(id, f);
}

Device galleryChipDevice(const QString& id, const QString& name, const QString& platform)
{
    Device::Fields f;
    f.platform = platform;
    return Device(id, name, f);
}

// Hands back the widget it was given, so a width can be set inside a nested list of section
// entries without a named variable.
QWidget* galleryChipBox(QWidget* list, int width)
{
    list->setFixedWidth(width);
    return list;
}

QWidget* buildGalleryChipsPage()
{
    const Avatar anna
        = galleryChipAvatar(QStringLiteral("a1"), QStringLiteral("Anna"), UserType::CHILD, 0xFFF58F00);
    const Avatar ben
        = galleryChipAvatar(QStringLiteral("a2"), QStringLiteral("Ben"), UserType::TRUSTED_CHILD, 0xFF19B24A);
    const Avatar mum = galleryChipAvatar(
        QStringLiteral("a3"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER, 0xFF7B61FF);
    // Shares its user type with Mum, so the type alone does not tell the two apart; the id and the
    // zero colour do.
    const Avatar system = galleryChipAvatar(
        QStringLiteral("SYSTEM_USER"), QStringLiteral("System"), UserType::ACCOUNT_MANAGER, 0);
    // The name is looked up once, while the page is being built, and is stored in the avatar as
    // plain text.
    const Avatar other = galleryChipAvatar(QStringLiteral("other"),
        LocKey(QStringLiteral("page_splash"), QStringLiteral("other")).text(), UserType::CHILD, 0xFF9CA3AF);
    QList<Device> devices;
    const QStringList platforms { QStringLiteral("win32"), QStringLiteral("android"),
        QStringLiteral("darwin"), QStringLiteral("ios"), QStringLiteral("linux") };
    // Ids count from 0 and names from 1, while the remainder walks round the five platforms, so
    // each appears twice. For i = 7 this gives id d7, name "Device 8" and platform 7 % 5 = 2,
    // which is darwin.
    for (int i = 0; i < 10; ++i)
        devices.append(galleryChipDevice(QStringLiteral("d%1").arg(i), QStringLiteral("Device %1").arg(i + 1),
            platforms.at(i % platforms.size())));
    // The tap handler copies the name into itself. The avatar is a reference to a local of the
    // page builder, which is gone by the time somebody taps a row.
    const auto selectorRow = [](const Avatar& avatar, const QString& id) {
        auto* row
            = new AvatarSelectorRowWidget({ .id = id, .avatar = avatar, .onTap = [name = avatar.name()] {
                                               KitGallery::report(QStringLiteral("picked ") + name);
                                           } });
        row->setFixedWidth(360);
        return row;
    };
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Avatar chips"),
            QStringLiteral("A tap opens the person's settings; the system's records cannot be tapped."),
            {
                KitGallery::captioned(QStringLiteral("three people and the system"),
                    new AvatarsTextWidget({ anna, ben, mum, system }, 1)),
                KitGallery::captioned(
                    QStringLiteral("single(none)"), AvatarsTextWidget::single(std::nullopt)),
            }),
        KitGallery::section(QStringLiteral("Mode chips"),
            QStringLiteral("Symbol and name in the mode's colour."),
            {
                KitGallery::captioned(QStringLiteral("three modes"),
                    new ModesTextWidget({ galleryChipMode(QStringLiteral("m1"), QStringLiteral("School"),
                                              0xe80c, 0xFF008CEA),
                        galleryChipMode(QStringLiteral("m2"), QStringLiteral("Games"), 0xe30f, 0xFF7B61FF),
                        galleryChipMode(
                            QStringLiteral("m3"), QStringLiteral("Sleep"), 0xef44, 0xFFE91C63) })),
                KitGallery::captioned(QStringLiteral("empty"), new ModesTextWidget({})),
            }),
        KitGallery::section(QStringLiteral("Device chips"),
            QStringLiteral(
                "Platform pictures, the device-hub symbol for others; ten devices wrap in 300 px."),
            {
                KitGallery::captioned(QStringLiteral("ten devices, 300 wide"),
                    galleryChipBox(new DevicesTextWidget(devices), 300)),
                KitGallery::captioned(QStringLiteral("empty"), new DevicesTextWidget({})),
            }),
        KitGallery::section(QStringLiteral("User rows"), QStringLiteral("The shared PC's user picker."),
            {
                selectorRow(anna, QStringLiteral("tid_user_a1")),
                selectorRow(mum, QStringLiteral("tid_user_a3")),
                selectorRow(other, QStringLiteral("tid_user_other")),
            }),
    });
}
} // namespace

// Passes the builder function, not a finished page: this object is set up during static
// initialisation, and Qt widgets need an application object first.
const KitGallery::Registration galleryChipsPage(QStringLiteral("Chips"), buildGalleryChipsPage);

} // namespace zentavo

/*
 * Builds the gallery page for the kit's menus, the icon button dropdown and links, and registers
 * it under a family name. Each small factory returns one configured sample, and the page builder
 * wraps the samples in captions and sections. What a tap does comes back through
 * KitGallery::report, so a choice or a refused link can be followed without a real action behind
 * it. The samples are made without a parent and get one when a layout takes them in.
 */
#include "kit_gallery.h"

#include "widgets/buttons/icon_button_dropdown.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/text/link.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {
// The flag picks both the trigger's text and the menu's setting, so the two samples on the page
// differ in nothing else.
PopupMenuButton* galleryPlainMenu(bool dividers)
{
    auto* trigger
        = new QLabel(dividers ? QStringLiteral("Open (with dividers) ▾") : QStringLiteral("Open ▾"));
    trigger->setStyleSheet(
        QStringLiteral("padding: 8px 12px; border: 1px solid #E5E7EB; border-radius: 8px; color: #1F2A37;"));
    return new PopupMenuButton({
        .trigger = trigger,
        .tooltip = QStringLiteral("A kit menu"),
        .offset = QPoint(0, 8),
        .entries =
            [] {
                // The list is made inside the callable, so each call creates new items and labels
                // and shares none with an earlier call. For i = 1 the item has the id
                // tid_gallery_menu_1, the value 1 and the label "Second".
                QList<PopupMenuEntry*> entries;
                const QStringList names { QStringLiteral("First"), QStringLiteral("Second"),
                    QStringLiteral("Third") };
                for (int i = 0; i < names.size(); ++i)
                    entries.append(new PopupMenuItemT<int>(
                        QStringLiteral("tid_gallery_menu_%1").arg(i), i, new QLabel(names.at(i))));
                return entries;
            },
        .dividers = dividers,
        .onSelected =
            [](PopupMenuEntry& chosen) {
                // The static_cast has no run-time check. It holds because the entries above are
                // all PopupMenuItemT<int>; adding another kind of entry means changing this
                // handler too.
                KitGallery::report(QStringLiteral("chose entry %1 (%2)")
                                       .arg(static_cast<PopupMenuItemT<int>&>(chosen).value())
                                       .arg(chosen.id().value_or(QString())));
            },
    });
}

IconButtonDropdown* galleryPowerMenu(const QColor& colour)
{
    QList<IconButtonDropdownItem> items;
    // Each row is id suffix, title, glyph. The first two are both strings, so swapping them would
    // still compile and only show in the ids and texts.
    const QList<std::tuple<QString, QString, qint64>> actions {
        { QStringLiteral("shutdown"), QStringLiteral("Shut down"), MaterialGlyph::powerSettingsNew },
        { QStringLiteral("restart"), QStringLiteral("Restart"), MaterialGlyph::restartAlt },
        { QStringLiteral("sleep"), QStringLiteral("Sleep"), MaterialGlyph::bedtime },
    };
    // The title is captured by value because a tap comes long after the loop has ended. The
    // "sleep" row becomes tid_power_sleep and reports "power menu: Sleep".
    for (const auto& [id, title, glyph] : actions)
        items.append(
            { .id = QStringLiteral("tid_power_") + id, .title = title, .icon = glyph, .onTap = [title] {
                 KitGallery::report(QStringLiteral("power menu: ") + title);
             } });
    return new IconButtonDropdown({ .tooltip = QStringLiteral("Power"),
        .icon = MaterialGlyph::powerSettingsNew,
        .iconColor = colour,
        .iconSize = 32,
        .items = items });
}

Link* galleryLink(const QString& text, const QString& url, std::optional<KitTextStyle> style = std::nullopt)
{
    auto* link = new Link(text, url, style);
    // The link is also the context object, so the connection ends with it. A successful open stays
    // silent; only a refusal is reported.
    QObject::connect(link, &Link::openFinished, link, [url](bool opened) {
        if (!opened)
            KitGallery::report(QStringLiteral("refused to open ") + url);
    });
    return link;
}

// Gives a light-coloured sample a dark ground; the layout makes the band the child's parent.
QWidget* galleryOnBlue(QWidget* child)
{
    auto* band = new QWidget;
    // A plain QWidget does not paint its palette's Window colour unless this is set.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFF0E4ED2));
    // The palette edited above is a copy, so it has to be set back to take effect.
    band->setPalette(palette);
    auto* row = new QHBoxLayout(band);
    row->addWidget(child);
    return band;
}

QWidget* buildGalleryMenusPage()
{
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Kit menu"),
            QStringLiteral(
                "Entries 48 high; arrows move the highlight, Enter chooses, Escape or a tap outside "
                "closes without a choice."),
            { KitGallery::captioned(QStringLiteral("no dividers"), galleryPlainMenu(false)),
                KitGallery::captioned(QStringLiteral("dividers"), galleryPlainMenu(true)) }),
        KitGallery::section(QStringLiteral("Icon button dropdown"),
            QStringLiteral(
                "The dashboards' power menu: three actions with dividers, opening 8 px below the icon."),
            { KitGallery::captioned(QStringLiteral("white 32, on the dashboard's blue"),
                  galleryOnBlue(galleryPowerMenu(Qt::white))),
                KitGallery::captioned(
                    QStringLiteral("dark"), galleryPowerMenu(QColor::fromRgba(0xFF1F2A37))) }),
        KitGallery::section(QStringLiteral("Links"),
            QStringLiteral("A tap opens only http, https and mailto (a relative address against the web "
                           "application); Super+C copies the shown text."),
            { KitGallery::captioned(QStringLiteral("https"),
                  galleryLink(
                      QStringLiteral("Privacy policy"), QStringLiteral("https://zentavo.example/privacy"))),
                KitGallery::captioned(QStringLiteral("relative"),
                    galleryLink(QStringLiteral("Your account"), QStringLiteral("/#/account"))),
                KitGallery::captioned(QStringLiteral("file: refused"),
                    galleryLink(QStringLiteral("A local file"), QStringLiteral("file:///etc/hosts"))),
                KitGallery::captioned(QStringLiteral("own style"),
                    galleryLink(QStringLiteral("help@zentavo.example"),
                        QStringLiteral("mailto:help@zentavo.example"),
                        KitTextStyle::boldFace(16, QColor::fromRgba(0xFFE91C63)))) }),
    });
}
} // namespace

// Constructed during static initialisation. It stores the builder without calling it, so no widget
// is made before the application object exists.
const KitGallery::Registration galleryMenusPage(QStringLiteral("Menus and links"), buildGalleryMenusPage);

} // namespace zentavo

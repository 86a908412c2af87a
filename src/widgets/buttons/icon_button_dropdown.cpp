/*
 * Joins a trigger widget to a PopupMenuButton and leads the chosen entry back to the action of the
 * item it was made from. The constructor does the wiring: it takes or builds the trigger, then
 * hands the menu one closure that creates the entries and one that handles a choice. The item's
 * index is the link between the two, so both work on the same copied list.
 */
#include "widgets/buttons/icon_button_dropdown.h"

#include "widgets/buttons/popup_menu_button.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentavo {

namespace {
const QColor dropdownEntryText = QColor::fromRgba(0xFF1F2A37);

QWidget* dropdownEntryRow(const IconButtonDropdownItem& item)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (item.icon)
        layout->addWidget(MaterialIconFont::label(*item.icon, dropdownEntryText, 18, row));
    auto* title = new PlainLabel(item.title, row);
    KitTextStyle::regular(14, dropdownEntryText).applyTo(title);
    // The stretch gives the title all the width the glyph leaves, which keeps the glyphs of the
    // entries aligned at the left.
    layout->addWidget(title, 1);
    return row;
}
} // namespace

IconButtonDropdown::IconButtonDropdown(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    QWidget* trigger = params_.child;
    if (!trigger) {
        trigger = MaterialIconFont::label(
            params_.icon.value_or(MaterialGlyph::powerSettingsNew), params_.iconColor, params_.iconSize);
        trigger->setContentsMargins(4, 4, 4, 4);
        // Room for the 4 px margin on both sides: a 24 px glyph gets a 32 px square.
        trigger->setFixedSize(params_.iconSize + 8, params_.iconSize + 8);
    }
    // The closures capture this local list by value and so do not depend on `this`.
    const QList<IconButtonDropdownItem> items = params_.items;
    menu_ = new PopupMenuButton(
        {
            .trigger = trigger,
            .tooltip = params_.tooltip,
            .offset = params_.offset,
            .entries =
                [items] {
                    // Each call creates new entries with new row widgets; none are kept here
                    // between calls.
                    QList<PopupMenuEntry*> entries;
                    for (int i = 0; i < items.size(); ++i)
                        entries.append(
                            new PopupMenuItemT<int>(items.at(i).id, i, dropdownEntryRow(items.at(i))));
                    return entries;
                },
            .dividers = true,
            .onSelected =
                [items](PopupMenuEntry& chosen) {
                    // The cast holds only because the closure above creates nothing but
                    // PopupMenuItemT<int>; another entry type there would break it.
                    const int index = static_cast<PopupMenuItemT<int>&>(chosen).value();
                    // An item without an action can still be chosen and then does nothing.
                    if (index >= 0 && index < items.size() && items.at(index).onTap)
                        items.at(index).onTap();
                },
        },
        this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace zentavo

#include "moc_icon_button_dropdown.cpp"

/*
 * Builds the add button and the panel around a list section's table. The button's handler starts a
 * coroutine that runs the given action only while its owner exists.
 */
#include "widgets/table/hub_list_table.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The arguments live in the coroutine's frame, not in the button's handler.
QCoro::Task<Outcome<void>> hubListTableAdd(
    QPointer<const QObject> owner, std::function<QCoro::Task<void>()> add)
{
    if (owner && add) {
        // The task is held in a local of this frame, then awaited, so the button's task ends only
        // after the action does.
        QCoro::Task<void> adding = add();
        co_await std::move(adding);
    }
    // Success is also returned when the action was skipped, because the owner had gone or no
    // action was given.
    co_return Outcome<void>::success();
}

} // namespace

ProgressButton* HubListTable::addButton(const QObject* owner, AddButton params, QWidget* parent)
{
    // Tracks the owner without keeping it alive; it turns null when the owner is destroyed and is
    // tested at each press.
    QPointer<const QObject> alive(owner);
    std::function<QCoro::Task<void>()> add = std::move(params.add);
    return new ProgressButton(
        ProgressButton::Params {
            .id = params.id,
            .onPressedAsync = [alive, add] { return hubListTableAdd(alive, add); },
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = params.text,
            .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
            .width = params.width,
        },
        parent);
}

void HubListTable::placeInPanel(QWidget* screen, QWidget* table, const QString& panelName, bool bordered)
{
    // Painted rather than styled: a style sheet here would be inherited by every row.
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::white),
        bordered ? std::optional<QColor>(KitPalette::color(KitPalette::border)) : std::nullopt, 16, screen);
    panel->setObjectName(panelName);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->addWidget(table);
    // The screen must not have a layout yet, since Qt does not install a second one. Both layouts
    // add 16, so the table lies 32 from the screen's edge.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(panel);
}

} // namespace zentavo

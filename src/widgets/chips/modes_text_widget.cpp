#include "widgets/chips/modes_text_widget.h"

#include "widgets/chips/chip_list.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>
#include <QPointer>

namespace zentavo {

ModesTextWidget::ModesTextWidget(QList<Profile> modes, QWidget* parent)
    : QWidget(parent)
    , modes_(std::move(modes))
{
    FlowLayout* flow = ChipList::makeFlow(this, 8, 4);
    if (modes_.isEmpty()) {
        flow->addWidget(ChipList::makeEmptyDash(true));
        return;
    }
    for (const Profile& mode : modes_) {
        const QColor colour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
        QLabel* symbol = MaterialIconFont::label(
            static_cast<char32_t>(mode.fields().icon), colour, ChipList::symbolSize);
        symbol->setObjectName(QStringLiteral("mode_chip_symbol"));
        auto* name = new PlainLabel(mode.displayName());
        KitTextStyle::boldFace(14, colour).applyTo(name);
        QPointer<ModesTextWidget> self(this);
        flow->addWidget(ChipList::makeChip(symbol, name, [self, mode] {
            if (self)
                onTapMode(mode, self);
        }));
    }
}

ModesTextWidget* ModesTextWidget::single(const std::optional<Profile>& mode, QWidget* parent)
{
    return new ModesTextWidget(mode ? QList<Profile> { *mode } : QList<Profile> {}, parent);
}

void ModesTextWidget::onTapMode(const Profile& mode, QWidget* context)
{
    ScreenOpeners::shared()
        .openMobileModeView(context, MobileModeViewArguments { .modeId = mode.id(), .tabIndex = 0 })
        .then([] {});
}

} // namespace zentavo

#include "moc_modes_text_widget.cpp"

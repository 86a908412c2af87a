/*
 * Lays out a dialog's title bar with a divider beneath it. The title takes the free width,
 * followed by the actions in two passes and then the close button. Two switches shape the result:
 * fullHead governs how actions are shown, barLook the colours and title size. Icons are recoloured
 * by role before they reach their buttons.
 */
#include "widgets/dialogs/dialog_title_row.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

namespace {
QIcon tinted(const QIcon& icon, const QColor& colour)
{
    QPixmap pixmap = icon.pixmap(20, 20);
    // An icon without a pixmap leaves nothing to paint on, so it is passed through unchanged.
    if (pixmap.isNull())
        return icon;
    QPainter painter(&pixmap);
    // SourceIn keeps the pixmap's alpha and replaces its colour, so the icon's shape survives but
    // its own colours do not.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return QIcon(pixmap);
}

QString actionId(const QString& label)
{
    // The id is built from the label, so actions with the same label share one id.
    return QStringLiteral("bar_right_side_action_") + label;
}
} // namespace

DialogTitleRow::DialogTitleRow(Params params, QWidget* parent)
    : QWidget(parent)
    , title_(new PlainLabel(params.title))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("dialog_title_bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    title_->setObjectName(QStringLiteral("dialog_title"));
    title_->setWordWrap(true);
    // White is used for both the title and the close icon under barLook, because dark text would
    // stand out poorly on the blue bar.
    const QColor titleColour = params.barLook ? Qt::white : KitPalette::color(KitPalette::darkText);
    title_->setStyleSheet(KitTextStyle::boldFace(params.barLook ? 20 : 18, titleColour).css());
    row->addWidget(title_, 1);
    if (params.barLook) {
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("#dialog_title_bar { background: #008CEA; }"));
    }
    // View actions first, then icon actions, each group in list order.
    for (const DialogRightAction& action : params.rightActions) {
        // Outside the full head a view action is passed over here and in the next loop too, so it
        // does not appear.
        if (!action.view || !params.fullHead)
            continue;
        auto* box = new InkWellT(action.view, action.onTap, actionId(action.label));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(
            QStringLiteral("background: white; border: 1px solid #E5E7EB; border-radius: 14px;"));
        row->addWidget(box);
    }
    for (const DialogRightAction& action : params.rightActions) {
        if (action.view)
            continue;
        // An icon without onTap has just its tooltip to offer, so in the full head a tap shows
        // that.
        const bool tapShowsTooltip = params.fullHead && !action.onTap;
        row->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = tinted(action.icon, DialogRightAction::colourFor(action.role, params.fullHead)),
            .onPressed = action.onTap,
            .tooltip = action.label,
            .iconSize = 20,
            .triggerMode
            = tapShowsTooltip ? ZtIconButton::TriggerMode::tap : ZtIconButton::TriggerMode::standard,
            .id = actionId(action.label),
        }));
    }
    if (params.showClose) {
        auto* close = new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(
                KitIcons::Kind::Close, params.barLook ? Qt::white : KitPalette::color(KitPalette::darkText)),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = DialogTexts::global("close"),
            .iconSize = 24,
            .id = QStringLiteral("tid_close"),
        });
        row->addWidget(close);
    }
    // The divider goes into the column rather than the bar, so it spans the full width without the
    // bar's margins.
    column->addWidget(bar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
    column->addWidget(divider);
}

} // namespace zentavo

#include "moc_dialog_title_row.cpp"

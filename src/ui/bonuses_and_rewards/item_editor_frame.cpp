/*
 * Stacks a title row, a divider, a scroll area around the caller's body and a footer of two
 * buttons, then keeps the scroll area as high as the body wants, within a cap. The constructor
 * wires the caller's callbacks to the buttons and watches the body for layout changes. Showing,
 * resizing and a changed body layout lead to capBody(), the one place that sets the height.
 */
#include "ui/bonuses_and_rewards/item_editor_frame.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int frameWidth = 520;

QString frameGlobal(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}
} // namespace

ItemEditorFrame::ItemEditorFrame(Params params, QWidget* body, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("item_editor_frame"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setMinimumWidth(frameWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(params.title);
    title->setObjectName(QStringLiteral("tid_editor_title"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    // Without an onDelete callback no icon is made and deleteButton() returns null, so callers
    // have to check it.
    if (params.onDelete) {
        delete_ = new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
            .onPressed = params.onDelete,
            .tooltip = frameGlobal("delete"),
            .iconSize = 24,
            .id = QStringLiteral("tid_delete"),
        });
        delete_->setObjectName(QStringLiteral("tid_delete"));
        head->addWidget(delete_);
    }
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = params.onClose,
        .tooltip = frameGlobal("close"),
        .id = params.closeId,
    });
    close->setObjectName(params.closeId);
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider({ .margin = 1 }));

    // scroll_ and its widget have to be set before the event filter goes onto the body, because
    // eventFilter() dereferences scroll_.
    scroll_ = new QScrollArea;
    scroll_->setWidget(body);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea::setWidget() turns the body's background fill on, so both fills are switched off
    // after it; otherwise they would cover the white rounded ground.
    scroll_->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // The body grows with its error lines: the frame follows, up to its cap.
    body->installEventFilter(this);
    column->addWidget(scroll_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(16);
    // Cancel shares onClose with the close icon and runs it directly, while save hands its button
    // an asynchronous action.
    cancel_ = new ProgressButton(ProgressButton::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("cancel")).joinedKey(),
        .onPressed = params.onClose,
        .styles = ButtonStyles::SECONDARY(),
        .text = frameGlobal("cancel"),
    });
    save_ = new ProgressButton(ProgressButton::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("save")).joinedKey(),
        .onPressedAsync = params.onSave,
        .styles = ButtonStyles::PRIMARY(),
        .text = frameGlobal("save"),
    });
    footer->addWidget(cancel_, 1);
    footer->addWidget(save_, 1);
    column->addLayout(footer);
}

void ItemEditorFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    capBody();
}

void ItemEditorFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    capBody();
}

bool ItemEditorFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees the event before the body handles it, so the measuring is queued until the
    // body's layout has been redone. With the frame as context, a queued call is dropped if the
    // frame is destroyed first.
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(
            this, [this] { capBody(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void ItemEditorFrame::capBody()
{
    // The body as high as it wants, up to 0.57 of the window; beyond that it scrolls.
    const int cap = DialogMetrics::maxDesktopPopupContentHeight(this);
    QWidget* body = scroll_->widget();
    // With a cap of 570, a body wanting 400 gets 400 and one wanting 900 gets 570 and scrolls. A
    // cap of 0 or less means no limit.
    const int wanted = body ? body->sizeHint().height() : 0;
    const int height = cap > 0 ? std::min(wanted, cap) : wanted;
    // A fixed height sets the minimum too, so the minimum tells the height applied last. Skipping
    // an equal value ends the round in which a new height resizes the frame and resizeEvent()
    // calls back here.
    if (scroll_->minimumHeight() != height)
        scroll_->setFixedHeight(height);
}

} // namespace zentavo

#include "moc_item_editor_frame.cpp"

/*
 * Lays out a title row, a scrolling body and a row of two buttons, and keeps the scroll area's
 * height in step with the body. The constructor builds the parts once; after that, showing the
 * frame or a layout request of the body leads to fitBody(), which measures again. The caller hands
 * over the body and hears of the buttons through the callbacks in Params.
 */
#include "ui/schedules/schedule_sheet_frame.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

ScheduleSheetFrame::ScheduleSheetFrame(Params params, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(params.title);
    title->setObjectName(QStringLiteral("tid_schedule_title"));
    title->setWordWrap(true);
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    head->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = params.onClose,
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
        .id = QStringLiteral("manage_schedule_close"),
    }));
    column->addLayout(head);

    body_ = params.body;
    // The body must not be null. Its layout requests are sent to it and not to this frame, so the
    // frame needs a filter to notice them.
    body_->installEventFilter(this);
    scroll_ = new QScrollArea;
    scroll_->setWidget(params.body);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body takes the dialog's width and scrolls only up and down, on the dialog's white.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // setWidget() turns this on for the body, so it is switched off after that call.
    params.body->setAutoFillBackground(false);
    scroll_->setMinimumWidth(480);
    column->addWidget(scroll_, 1);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    const auto button = [](const QString& id, const char* key, const ButtonStylePair& styles,
                            std::function<void()> onPressed) {
        return new ProgressButton(ProgressButton::Params {
            .id = id,
            .onPressed = std::move(onPressed),
            .styles = styles,
            .text = LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text(),
        });
    };
    // "cancel" and the close icon share onClose, so both leave the dialog the same way.
    foot->addWidget(button(params.cancelId, "cancel", ButtonStyles::SECONDARY(), params.onClose), 1);
    foot->addWidget(button(params.saveId, "save", ButtonStyles::PRIMARY(), params.onSave), 1);
    column->addLayout(foot);
}

void ScheduleSheetFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitBody();
}

bool ScheduleSheetFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The body's sections come and go as the schedule changes.
    if (watched == body_ && event->type() == QEvent::LayoutRequest)
        fitBody();
    // Passed on and not swallowed: the body must still handle its own layout request.
    return QWidget::eventFilter(watched, event);
}

void ScheduleSheetFrame::fitBody()
{
    const int most = DialogMetrics::maxDesktopPopupContentHeight(this);
    // With a limit of 600, a body of 400 gives a minimum of 400, and one of 900 gives 600 and
    // scrolls.
    scroll_->setMaximumHeight(most);
    scroll_->setMinimumHeight(std::min(body_->sizeHint().height(), most));
}

} // namespace zentavo

#include "moc_schedule_sheet_frame.cpp"

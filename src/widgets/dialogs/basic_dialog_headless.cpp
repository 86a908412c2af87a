/*
 * Builds a dialog frame as a white card: an optional title row, a scroll area around the caller's
 * child, and below it either a spinner or a bar of buttons. The constructor makes that last choice
 * once from the parameters. A save press passes the saving flag and the validation before the
 * async action starts, and the action's outcome decides whether another press is accepted. Height
 * limits wait until the frame is shown, because they depend on the window it then lies in.
 */
#include "widgets/dialogs/basic_dialog_headless.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

BasicDialogHeadless::BasicDialogHeadless(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("dialog_body"));
    body_->setAttribute(Qt::WA_StyledBackground);
    body_->setStyleSheet(QStringLiteral("#dialog_body { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(16, 16, 16, 16);
    // A trailing widget alone is enough for the row; the title label is then empty but keeps its
    // stretch, which holds the trailing widget at the right edge.
    if (params_.title || params_.titleTrailing) {
        auto* row = new QHBoxLayout;
        auto* title = new PlainLabel(params_.title.value_or(QString()));
        title->setObjectName(QStringLiteral("dialog_title"));
        title->setStyleSheet(KitTextStyle::boldFace(18).css());
        row->addWidget(title, 1);
        if (params_.titleTrailing)
            row->addWidget(params_.titleTrailing);
        column->addLayout(row);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = scroll;
    if (params_.child) {
        // setWidget() switches on the child's autoFillBackground, so the reset below has to come
        // after it.
        scroll->setWidget(params_.child);
        // The dialog's white shows through: a scroll area fills its content with the window's grey.
        params_.child->setAutoFillBackground(false);
    }
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // An unset isLoading counts as not loading here. When it is true no button is created, so
    // save_ and cancel_ stay null.
    if (params_.isLoading.value_or(false)) {
        auto* spinner = new PlainLabel;
        spinner->setObjectName(QStringLiteral("dialog_spinner"));
        spinner->setPixmap(KitIcons::spinner(QColor::fromRgba(0xFF008CEA), 50));
        spinner->setAlignment(Qt::AlignCenter);
        spinner_ = spinner;
        column->addWidget(spinner_);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        if (params_.showCancel) {
            cancel_ = new ProgressButton(ProgressButton::Params {
                .id = DialogTexts::buttonId(params_.id, "cancel"),
                .onPressed = [this] { BlurredPopup::close(this); },
                .styles = ButtonStyles::SECONDARY(),
                .text = params_.cancelText.value_or(DialogTexts::global("cancel")),
            });
            row->addWidget(cancel_, 1);
        }
        row->addSpacing(8);
        if (params_.onSave) {
            save_ = new ProgressButton(ProgressButton::Params {
                .id = DialogTexts::buttonId(params_.id, "submit"),
                .onPressed = [this] { pressSave(); },
                .styles = params_.saveButtonStyle,
                .text = params_.saveText.value_or(DialogTexts::global("save")),
            });
            row->addWidget(save_, 1);
        }
        column->addLayout(row);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
}

void BasicDialogHeadless::pressSave()
{
    if (saving_)
        return;
    if (params_.validation && !params_.validation())
        return;
    saving_ = true;
    // What counts is whether the caller passed a loading state, not its value: even false means
    // the caller handles the loading display, and the button is left alone.
    const bool ownSpinner = !params_.isLoading.has_value();
    if (ownSpinner)
        save_->setLoading(true);
    // After a success saving_ stays true, so further presses are ignored.
    runAsyncActionFor(this, params_.onSave, [this, ownSpinner](const Outcome<void>& outcome) {
        if (outcome.ok())
            return;
        saving_ = false;
        if (ownSpinner)
            save_->setLoading(false);
    });
}

void BasicDialogHeadless::showEvent(QShowEvent* event)
{
    const int screen = DialogMetrics::screenHeight(this);
    body_->setMaximumWidth(params_.maxWidth.value_or(DialogMetrics::maxDialogWidth));
    // A frame that is its own window would be limited by its own height, so the height limits are
    // skipped. In a window 1000 high the body gets 940 by default and the content 800, which
    // leaves 140 for title, bar and margins.
    if (window() != this) {
        body_->setMaximumHeight(params_.maxHeight.value_or(static_cast<int>(screen * 0.8 + 140)));
        content_->setMaximumHeight(static_cast<int>(screen * 0.8));
    }
    QWidget::showEvent(event);
}

} // namespace zentavo

#include "moc_basic_dialog_headless.cpp"

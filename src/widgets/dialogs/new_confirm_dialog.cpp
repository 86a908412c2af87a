/*
 * Asks a yes/no question whose yes button can stay locked behind a countdown. The first show
 * starts the countdown, and rerender() redraws the yes button from the seconds left on each tick.
 * Either button ends in answer(), which lets one answer through and hands it to runAnswer(), a
 * free coroutine that waits for the callback and then closes the popup.
 */
#include "widgets/dialogs/new_confirm_dialog.h"

#include "foundation/button_text.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/alert_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The arguments are taken by value, so they live on in the coroutine even when the dialog is
// deleted while onResult still runs; the QPointer then reads null and nothing is closed.
QCoro::Task<void> runAnswer(
    QPointer<NewConfirmDialog> dialog, std::function<QCoro::Task<void>(bool)> onResult, bool value)
{
    if (onResult) {
        try {
            co_await onResult(value);
        } catch (...) {
            // The caller reports its own failures; the dialog still closes.
        }
    }
    if (dialog)
        BlurredPopup::close(dialog);
}
} // namespace

NewConfirmDialog::NewConfirmDialog(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , yes_(new TextButtonT(QStringLiteral("tid_confirm_dialog_ok"), ButtonText::YES(), {}))
    , no_(new TextButtonT(QStringLiteral("tid_confirm_dialog_cancel"), ButtonText::NO(), {}))
    , countdown_(this, [this] { rerender(); })
{
    setMinimumWidth(280);
    setMaximumWidth(560);
    QVBoxLayout* column = AlertFrame::dress(this, params_.title);
    auto* message = new PlainLabel(params_.message);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    column->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(no_);
    row->addWidget(yes_);
    column->addLayout(row);
    no_->setOnPressed([this] { answer(false); });
    rerender();
}

void NewConfirmDialog::rerender()
{
    const int left = countdown_.remaining();
    yes_->setText(left >= 1 ? QStringLiteral("(%1) %2").arg(left).arg(ButtonText::YES()) : ButtonText::YES());
    // While seconds remain the handler is empty, so a press does nothing: 3 left shows "(3)"
    // before the label, 0 shows the bare label and answers true.
    if (left >= 1)
        yes_->setOnPressed({});
    else
        yes_->setOnPressed([this] { answer(true); });
}

void NewConfirmDialog::answer(bool value)
{
    if (answering_)
        return;
    // Never reset, so a second press during a slow onResult cannot report twice.
    answering_ = true;
    runAnswer(this, params_.onResult, value);
}

void NewConfirmDialog::showConfirmDialog(QWidget* context)
{
    WidgetExtension::openPopup(context, this, BlurredPopup::Options { .barrierDismissible = true });
}

void NewConfirmDialog::showEvent(QShowEvent* event)
{
    // A later show of the same dialog must not restart the countdown.
    if (!started_) {
        started_ = true;
        countdown_.start(params_.seconds);
        rerender();
    }
    QWidget::showEvent(event);
}

} // namespace zentavo

#include "moc_new_confirm_dialog.cpp"

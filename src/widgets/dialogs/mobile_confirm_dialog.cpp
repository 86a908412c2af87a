/*
 * Shows a confirmation card in a popup and turns the button pressed into the popup's result. The
 * constructor lays the card out from its params and the look of the submit type; the first show
 * starts the countdown, whose callback is rerender. That method alone decides what the confirm
 * button says and does: nothing while held, submit when an action was given, otherwise a plain
 * close with true. showConfirmDialog wraps the whole exchange for callers who want a bool and
 * follow-up actions.
 */
#include "widgets/dialogs/mobile_confirm_dialog.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

MobileConfirmDialog::MobileConfirmDialog(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , look_(ConfirmSubmitLook::of(params_.submitType))
    , countdown_(this, [this] { rerender(); })
{
    // The card is painted, not styled by name: callers name their dialogs for their tests.
    setObjectName(QStringLiteral("mobile_confirm_dialog"));
    setFixedWidth(DialogMetrics::smallDialogWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* title = new PlainLabel(params_.title);
    title->setWordWrap(true);
    title->setStyleSheet(KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).css());
    TestableWrapper::wrapTestable(title, QStringLiteral("dialog_title_") + params_.title);
    titleRow->addWidget(title, 1);
    // The close button needs both flags: with showCancel off it is left out too, even when
    // showClose is true, and confirm is then the only button on the card. It closes without a
    // value, which callers can tell apart from the false that cancel gives.
    if (params_.showClose && params_.showCancel) {
        titleRow->addWidget(new ZtIconButton(ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = DialogTexts::global("close"),
            .id = QStringLiteral("global::close"),
        }));
    }
    column->addLayout(titleRow);

    if (look_.cannotUndo) {
        auto* note = new PlainLabel(DialogTexts::global("action_cannot_be_undone"));
        note->setObjectName(QStringLiteral("cannot_undo_note"));
        note->setWordWrap(true);
        note->setStyleSheet(
            QStringLiteral("background: #FDE8E6; color: #F8290D; border-radius: 8px; padding: 8px;"));
        column->addWidget(note);
    }
    if (params_.message) {
        auto* message = new MarkdownText(MarkdownText::Params {
            .text = *params_.message,
            .styleSheet = params_.messageStyle.value_or(QStringLiteral("color: #374151; font-size: 14px;")),
        });
        TestableWrapper::wrapTestable(message, QStringLiteral("dialog_message"));
        column->addWidget(message);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (params_.showCancel) {
        // A cancelButton pair sets both text and style and wins over cancelText, which changes the
        // text alone. Without showCancel this block is skipped and cancel_ stays null, so
        // cancelButton() returns null.
        cancel_ = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("tid_dialog_cancel"),
            .onPressed = [this] { BlurredPopup::close(this, QVariant(false)); },
            .styles = params_.cancelButton ? params_.cancelButton->second : ButtonStyles::SECONDARY(),
            .text = params_.cancelButton ? params_.cancelButton->first
                                         : params_.cancelText.value_or(DialogTexts::global("cancel")),
        });
        buttons->addWidget(cancel_, 1);
    }
    // A custom submit button brings its own icon or none: when it has no icon, the delete icon of
    // the look is not used in its place.
    std::optional<QIcon> icon;
    if (params_.submitButton)
        icon = params_.submitButton->icon;
    else if (look_.deleteIcon)
        icon = KitIcons::icon(KitIcons::Kind::Delete, Qt::white);
    // Made without label or actions, since those change with the countdown. The rerender call at
    // the end of the constructor fills them in and needs confirm_ to be set by then.
    confirm_ = new ProgressButton(ProgressButton::Params {
        .id = params_.submitTestId,
        .styles = params_.submitButton ? params_.submitButton->style : look_.style,
        .icon = icon,
    });
    buttons->addWidget(confirm_, 1);
    column->addLayout(buttons);
    rerender();
}

// The countdown is started for every submit type, so time left alone does not hold the button; the
// look must also ask for waiting.
bool MobileConfirmDialog::isHeld() const
{
    return look_.waits && countdown_.remaining() > 0;
}

void MobileConfirmDialog::rerender()
{
    const QString label = params_.submitButton ? params_.submitButton->label : look_.label;
    const bool showCount = isHeld() && !params_.submitButton;
    // With 7 seconds left and the label "Delete" this gives "(7) Delete". The label is put in
    // last, so a percent sequence inside it is not taken for a placeholder. A custom submit button
    // shows its plain label even while it is held.
    confirm_->setLabel(showCount ? QStringLiteral("(%1) %2").arg(countdown_.remaining()).arg(label) : label);
    // Both actions are replaced on each pass, so the pass that finds the hold over is the one that
    // makes the button work.
    if (isHeld())
        confirm_->setActions({}, {});
    else if (params_.onSubmit)
        confirm_->setActions({}, [this] { return submit(); });
    else
        confirm_->setActions([this] { BlurredPopup::close(this, QVariant(true)); }, {});
}

QCoro::Task<Outcome<void>> MobileConfirmDialog::submit()
{
    // The dialog can be destroyed while the action runs. After the wait only the guarded pointer
    // and the local outcome are used, never a member.
    QPointer<MobileConfirmDialog> self(this);
    QCoro::Task<Outcome<void>> running = runAsyncAction(params_.onSubmit);
    Outcome<void> outcome = co_await std::move(running);
    if (outcome.ok() && self)
        BlurredPopup::close(self, QVariant(true));
    // The outcome goes back to the button also on failure; onSubmit was not moved out of params_,
    // so confirm can be pressed again.
    co_return outcome;
}

void MobileConfirmDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitPalette::color(KitPalette::white));
    painter.drawRoundedRect(rect(), DialogMetrics::cardRadius, DialogMetrics::cardRadius);
}

void MobileConfirmDialog::showEvent(QShowEvent* event)
{
    // A widget can be shown more than once; the flag keeps a later show from starting the wait
    // afresh.
    if (!started_) {
        started_ = true;
        countdown_.start(params_.seconds);
        rerender();
    }
    QWidget::showEvent(event);
}

QCoro::Task<bool> MobileConfirmDialog::showConfirmDialog(
    QWidget* context, MobileConfirmDialog* dialog, AsyncAction onConfirm, AsyncAction onCancel)
{
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(context, dialog);
    // A popup closed without a value counts as not confirmed, so the close button leads to
    // onCancel just as cancel does.
    const bool confirmed = result && result->toBool();
    // Each task is made outside its co_await (see runGuarded).
    if (confirmed) {
        QCoro::Task<Outcome<void>> running = runAsyncAction(std::move(onConfirm));
        (void)co_await std::move(running);
    } else if (onCancel) {
        QCoro::Task<Outcome<void>> running = runAsyncAction(std::move(onCancel));
        (void)co_await std::move(running);
    }
    // The outcomes of both actions are dropped: true tells that the person confirmed, not that
    // onConfirm succeeded.
    co_return confirmed;
}

} // namespace zentavo

#include "moc_mobile_confirm_dialog.cpp"

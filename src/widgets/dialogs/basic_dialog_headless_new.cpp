/*
 * Stacks an optional title row, the caller's content and an optional button bar inside a
 * DialogBody. The constructor creates just the parts the parameters call for, so the button
 * pointers may stay null. A save press goes through pressSave(), which admits one running save at
 * a time. The content's height limit is set on showing, when the frame's window is known.
 */
#include "widgets/dialogs/basic_dialog_headless_new.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/dialog_body.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/overlay/blurred_popup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

BasicDialogHeadlessNew::BasicDialogHeadlessNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The close button belongs to the title row, so a dialog with neither title nor right actions
    // has none.
    if (params_.title || !params_.rightActions.isEmpty()) {
        column->addWidget(new DialogTitleRow(DialogTitleRow::Params {
            .title = params_.title.value_or(QString()),
            .rightActions = params_.rightActions,
        }));
    }
    contentBox_ = new QWidget;
    auto* contentLayout = new QVBoxLayout(contentBox_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (params_.child)
        contentLayout->addWidget(params_.child);
    column->addWidget(contentBox_);
    if (hasBar()) {
        auto* bar = new QWidget;
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        if (params_.showCancel) {
            cancel_ = new ProgressButton(ProgressButton::Params {
                .id = QStringLiteral("tid_dialog_cancel"),
                .onPressed =
                    [this] {
                        // A given onCancel replaces the default closing, so the callback itself
                        // decides whether the dialog closes.
                        if (params_.onCancel)
                            params_.onCancel(this);
                        else
                            BlurredPopup::close(this);
                    },
                .styles = ButtonStyles::SECONDARY(),
                .text = params_.cancelText.value_or(DialogTexts::global("cancel")),
            });
            row->addWidget(cancel_, 1);
        }
        if (params_.onSave) {
            save_ = new ProgressButton(ProgressButton::Params {
                .id = QStringLiteral("tid_dialog_submit"),
                .onPressed = [this] { pressSave(); },
                .styles = params_.saveButtonStyle,
                .text = params_.saveText.value_or(DialogTexts::global("save")),
            });
            row->addWidget(save_, 1);
        }
        column->addWidget(bar);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // `this` is passed as the context for measuring, not as the parent; adding the body to the
    // layout makes it a child of the frame.
    layout->addWidget(new DialogBody(inner, params_.dialogPadding, this));
}

void BasicDialogHeadlessNew::pressSave()
{
    if (saving_)
        return;
    if (params_.validation && !params_.validation())
        return;
    // The flag is set before the action starts, so that an action failing at once can still clear
    // it in the handler below.
    saving_ = true;
    save_->setLoading(true);
    // A failed save frees the button so the user can correct the form and try again; a
    // successful one leaves it busy until the caller closes the dialog.
    runAsyncActionFor(this, params_.onSave, [this](const Outcome<void>& outcome) {
        if (outcome.ok())
            return;
        saving_ = false;
        save_->setLoading(false);
    });
}

void BasicDialogHeadlessNew::showEvent(QShowEvent* event)
{
    // The limit covers the content alone, with title row and bar on top of it: in a window 1000
    // high it is 570 with a bar and 700 without.
    contentBox_->setMaximumHeight(DialogMetrics::maxDesktopPopupContentHeight(this, hasBar()));
    QWidget::showEvent(event);
}

} // namespace zentavo

#include "moc_basic_dialog_headless_new.cpp"

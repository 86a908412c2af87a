#include "widgets/dialogs/basic_dialog_head.h"

#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/dialog_body.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/dialog_texts.h"
#include "widgets/dialogs/dialog_title_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

BasicDialogHead::BasicDialogHead(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool childStyle = params_.appStyle == AppStyleEnum::CHILD_STYLE;
    column->addWidget(new DialogTitleRow(DialogTitleRow::Params {
        .title = params_.title,
        .rightActions = childStyle ? params_.rightActions : QList<DialogRightAction> {},
        .fullHead = true,
        .showClose = true,
        .barLook = !childStyle,
    }));
    contentBox_ = new QWidget;
    contentBox_->setObjectName(QStringLiteral("dialog_content"));
    auto* contentLayout = new QVBoxLayout(contentBox_);
    contentLayout->setContentsMargins(
        childStyle ? QMargins() : params_.contentPadding.value_or(QMargins(10, 10, 10, 10)));
    if (params_.child)
        contentLayout->addWidget(params_.child);
    if (!childStyle) {
        contentBox_->setAttribute(Qt::WA_StyledBackground);
        contentBox_->setStyleSheet(
            QStringLiteral("#dialog_content { background: %1; }").arg(params_.backgroundColor.name()));
    }
    column->addWidget(contentBox_);

    if (params_.bottomBar) {
        column->addWidget(params_.bottomBar);
    } else if (params_.onCancel || hasSaveAction()) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("dialog_bar"));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(8);
        row->addStretch();
        if (params_.onCancel) {
            cancel_ = new ProgressButton(ProgressButton::Params {
                .id = DialogTexts::buttonId(params_.id, "cancel"),
                .onPressed = params_.onCancel,
                .styles = ButtonStyles::SECONDARY(),
                .text = params_.cancelText.value_or(DialogTexts::global("cancel")),
            });
            row->addWidget(cancel_, 1);
        }
        if (hasSaveAction()) {
            save_ = new ProgressButton(ProgressButton::Params {
                .id = DialogTexts::buttonId(params_.id, "submit"),
                .styles = params_.submitButton ? params_.submitButton->second : ButtonStyles::PRIMARY(),
                .text = params_.submitButton ? params_.submitButton->first
                                             : params_.saveText.value_or(DialogTexts::global("save")),
                .width = cancel_ ? std::nullopt : std::optional<int>(320),
            });
            row->addWidget(save_, cancel_ ? 1 : 0);
        }
        row->addStretch();
        column->addWidget(bar);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DialogBody(inner, childStyle ? std::nullopt : std::optional<QMargins>(QMargins()), this));
    rerender();
}

bool BasicDialogHead::hasBar() const
{
    return params_.bottomBar || params_.onCancel || hasSaveAction();
}

void BasicDialogHead::rerender()
{
    if (!save_)
        return;
    const bool enabled = !params_.validation || params_.validation();
    if (enabled)
        save_->setActions({}, [this] { return validatedSave(); });
    else
        save_->setActions({}, {});
}

QCoro::Task<Outcome<void>> BasicDialogHead::validatedSave()
{
    if (params_.validation && !params_.validation())
        co_return Outcome<void>::success();
    co_return co_await runAsyncAction(params_.onSave);
}

void BasicDialogHead::showEvent(QShowEvent* event)
{
    contentBox_->setMaximumHeight(DialogMetrics::maxDesktopPopupContentHeight(this, hasBar()));
    QWidget::showEvent(event);
}

} // namespace zentavo

#include "moc_basic_dialog_head.cpp"

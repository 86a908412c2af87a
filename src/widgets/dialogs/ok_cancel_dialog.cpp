#include "widgets/dialogs/ok_cancel_dialog.h"

#include "foundation/button_text.h"
#include "widgets/markdown_text.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text_button_t.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

OkCancelDialog::OkCancelDialog(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
    , ok_(new TextButtonT(
          QStringLiteral("global::btn_big_ok"), ButtonText::OK(), [this] { BlurredPopup::close(this); }))
{
    setObjectName(QStringLiteral("alert_dialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#alert_dialog { background: white; border-radius: 16px; }"));
    setMinimumWidth(280);
    setMaximumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    auto* titleLabel = new QLabel(title);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    column->addWidget(titleLabel);
    column->addWidget(new MarkdownText(MarkdownText::Params { .text = message }));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok_);
    column->addLayout(row);
}

QCoro::Task<void> OkCancelDialog::showConfirmDialog(QWidget* context)
{
    (void)co_await WidgetExtension::showInPopup(context, this);
}

} // namespace zentavo

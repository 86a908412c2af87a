/*
 * Shows a message that has to be acknowledged: showConfirmDialog() puts the widget in a popup and
 * suspends its caller, and the OK button closes that popup, which lets the caller go on.
 */
#include "widgets/dialogs/ok_cancel_dialog.h"

#include "foundation/button_text.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/alert_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

OkCancelDialog::OkCancelDialog(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
    , ok_(new TextButtonT(
          QStringLiteral("global::btn_big_ok"), ButtonText::OK(), [this] { BlurredPopup::close(this); }))
{
    setMinimumWidth(280);
    setMaximumWidth(560);
    QVBoxLayout* column = AlertFrame::dress(this, title);
    column->addWidget(new MarkdownText(MarkdownText::Params { .text = message }));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok_);
    column->addLayout(row);
}

// The popup's result is dropped, since OK closes it without a value and there is no second answer
// to tell apart.
QCoro::Task<void> OkCancelDialog::showConfirmDialog(QWidget* context)
{
    (void)co_await WidgetExtension::showInPopup(context, this);
}

} // namespace zentavo

#include "moc_ok_cancel_dialog.cpp"

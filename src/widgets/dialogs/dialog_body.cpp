/*
 * Wraps a dialog's content in a white card and caps its height twice, on construction from the
 * context's window and on showing from its own.
 */
#include "widgets/dialogs/dialog_body.h"

#include "widgets/dialogs/dialog_metrics.h"

#include <QVBoxLayout>

namespace zentavo {

DialogBody::DialogBody(
    QWidget* content, std::optional<QMargins> padding, const QWidget* context, QWidget* parent)
    : QFrame(parent)
    , content_(content)
{
    setObjectName(QStringLiteral("dialog_body"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dialog_body { background: white; border-radius: 16px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding.value_or(QMargins(0, 16, 0, 0)));
    layout->setSpacing(0);
    layout->addWidget(content_);
    setMaximumWidth(DialogMetrics::maxDialogWidth);
    // Without a context the height is 0, and applying that as a maximum would collapse the card.
    if (const int height = DialogMetrics::maxDialogHeight(context); height > 0)
        setMaximumHeight(height);
}

void DialogBody::showEvent(QShowEvent* event)
{
    // As its own window the body would shrink to 80 % of itself.
    if (const int height = DialogMetrics::maxDialogHeight(this); height > 0 && window() != this)
        setMaximumHeight(height);
    QFrame::showEvent(event);
}

} // namespace zentavo

#include "moc_dialog_body.cpp"

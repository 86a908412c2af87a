#include "widgets/dialogs/alert_frame.h"

#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo::AlertFrame {

QVBoxLayout* dress(QWidget* dialog, const QString& title, bool wrapTitle)
{
    dialog->setObjectName(QStringLiteral("alert_dialog"));
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(QStringLiteral("#alert_dialog { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 12);
    auto* titleLabel = new PlainLabel(title);
    titleLabel->setWordWrap(wrapTitle);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    column->addWidget(titleLabel);
    return column;
}

} // namespace zentavo::AlertFrame

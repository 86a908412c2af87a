#include "widgets/dialogs/actions_dialog.h"

#include "widgets/overlay/widget_extension.h"
#include "widgets/text_button_t.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

ActionsDialog::ActionsDialog(const QString& title, QList<Action> actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("alert_dialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#alert_dialog { background: white; border-radius: 16px; }"));
    setMinimumWidth(280);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    auto* titleLabel = new QLabel(title);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    column->addWidget(titleLabel);
    for (const Action& action : actions) {
        std::function<void()> run = action.second;
        column->addWidget(new TextButtonT(QStringLiteral("tid_btn_action_dialog"), action.first, [this, run] {
            BlurredPopup::close(this);
            if (run)
                run();
        }));
    }
    column->addWidget(new TextButtonT(QStringLiteral("tid_btn_close_action_dialog"), QStringLiteral("Close"),
        [this] { BlurredPopup::close(this); }));
}

void ActionsDialog::showConfirmDialog(QWidget* context)
{
    WidgetExtension::openPopup(context, this, BlurredPopup::Options { .barrierDismissible = true });
}

} // namespace zentavo

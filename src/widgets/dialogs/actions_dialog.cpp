#include "widgets/dialogs/actions_dialog.h"

#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/alert_frame.h"
#include "widgets/overlay/widget_extension.h"

#include <QVBoxLayout>

namespace zentavo {

ActionsDialog::ActionsDialog(const QString& title, QList<Action> actions, QWidget* parent)
    : QWidget(parent)
{
    setMinimumWidth(280);
    QVBoxLayout* column = AlertFrame::dress(this, title);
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

#include "moc_actions_dialog.cpp"

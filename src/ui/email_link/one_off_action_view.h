#pragma once

#include "widgets/navigation/web_pages.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QLabel;

namespace zentavo {

struct EmailLinkServices;

// The page a one-off action link of a notification mail opens ("/one-off-action"): it asks
// the backend to carry out the action (a snooze or do-not-disturb for 1 or 5 hours) and says
// how that went.
class OneOffActionView : public QWidget {
    Q_OBJECT

public:
    static inline const QString invalidParametersText
        = QStringLiteral("Error: some input parameters are invalid");
    static inline const QString functionName = QStringLiteral("groupA-email_action");

    OneOffActionView(
        const EmailLinkServices& services, WebPages::OneOffAction action, QWidget* parent = nullptr);
    ~OneOffActionView() override;

    // The localised success text of an action.
    static QString getSuccessMessageForAction(const QString& action);

    bool busy() const { return busy_; }
    const QString& message() const { return message_; }

private:
    QCoro::Task<void> proceedAction(WebPages::OneOffAction action);
    void render();

    const EmailLinkServices& services_;
    bool busy_ = false;
    QString message_ = QStringLiteral("...");
    QLabel* text_ = nullptr;
    QWidget* spinner_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo

#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace zentavo {

struct EmailLinkServices;

// The page a mailed sign-in link opens ("/confirm_email_route"). With "inner_verify" the
// person who got the mail signs in here; without it the link is placed in the hand-off
// document for whoever waits on it. The link is taken, once, from the address the web
// application was opened at.
class ConfirmationEmailView : public QWidget {
    Q_OBJECT

public:
    static inline const QString linkIssueText
        = QStringLiteral("The link you used has an issue, and may not have worked.");
    static inline const QString expiredText = QStringLiteral("The Link You Followed Has Expired");
    static inline const QString problemTitle = QStringLiteral("Houston, we have a problem");
    static constexpr qint64 handoffTtlMs = 600'000;

    // The addresses the web application was opened at; the first e-mail sign-in link among
    // them is used by the next page that starts, which empties the list.
    static QStringList& initialUrls();

    ConfirmationEmailView(const EmailLinkServices& services, std::optional<QString> handoffId,
        std::optional<QString> innerVerify, QWidget* parent = nullptr);
    ~ConfirmationEmailView() override;

    bool busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    // The title and the text under it, as shown.
    QString shownTitle() const;
    QString shownText() const;

private:
    // The link of this opening, or none (the error is then set).
    std::optional<QString> takeLink();
    QCoro::Task<void> verifyUuid();
    QCoro::Task<void> innerVerify();
    void finish(std::optional<QString> error);
    void render();

    const EmailLinkServices& services_;
    const std::optional<QString> handoffId_;
    const bool direct_;
    bool busy_ = false;
    std::optional<QString> error_;
    QStackedWidget* root_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo

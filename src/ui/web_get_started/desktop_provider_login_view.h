#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace zentavo {

class ProgressButton;
struct WebGetStartedServices;

// What the two browser pages of a desktop's provider sign-in share: once the texts are loaded,
// a button that runs the provider's pop-up and hands the token to the waiting desktop through
// the hand-off document, then says it is done. An error shows under the button, which can be
// pressed again. The page never navigates; the person closes the tab.
class DesktopProviderLoginView : public QWidget {
    Q_OBJECT

public:
    ~DesktopProviderLoginView() override;

    bool loaded() const { return loaded_; }
    bool busy() const { return busy_; }
    bool done() const { return done_; }
    const std::optional<QString>& error() const { return error_; }
    ProgressButton* button() const { return button_; }

    // The button's action.
    QCoro::Task<Outcome<void>> signIn();

protected:
    struct Provider {
        QString viewName;
        // Page "app_constants": the line above the button before the hand-off.
        const char* continueKey;
        QString buttonKey;
        QString buttonId;
        QString logo;
        QString errorId;
        // A closed pop-up is shown as an error.
        bool showsClosedPopup;
    };

    DesktopProviderLoginView(const WebGetStartedServices& services, QString handoffId, Provider provider,
        QWidget* parent = nullptr);

    // The browser half of the hand-off: none, or the text to show.
    virtual QCoro::Task<std::optional<QString>> finish(QString handoffId) = 0;

    const WebGetStartedServices& services_;

private:
    void render();

    const QString handoffId_;
    const Provider provider_;
    bool loaded_ = false;
    bool busy_ = false;
    bool done_ = false;
    std::optional<QString> error_;
    QStackedWidget* root_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* errorLine_ = nullptr;
    ProgressButton* button_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo

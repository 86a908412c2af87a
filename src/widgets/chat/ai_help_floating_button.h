#pragma once

#include "widgets/chat/help_target_screen.h"

#include <QWidget>

class QPushButton;

namespace zentavo {

class UnreadAIHelpMessagesBadge;

// The floating "Help" button of a screen: opens the support chat, telling it which screen
// asked, and carries the unread-replies badge. It steps aside while an on-screen keyboard
// takes room at the bottom of the window. A build without the chat says so: on the parent's
// console in a dialog that offers a report to the Zentavo team instead, elsewhere in a toast.
class AIHelpFloatingButton : public QWidget {
    Q_OBJECT

public:
    explicit AIHelpFloatingButton(HelpTargetScreen target, QWidget* parent = nullptr);

    // Sets the chat's "targetScreen" and opens the chat over this window.
    void desktopView();
    // Whether the help offers a report where there is no chat: on screens of a signed-in parent.
    static bool offersReport(HelpTargetScreen target);
    // The keyboard's height at the bottom of the window changed.
    void didChangeMetrics(int bottomInset);

    bool keyboardVisible() const { return keyboardVisible_; }
    UnreadAIHelpMessagesBadge* badge() const { return badge_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBadge();
    void showChatUnavailable();

    HelpTargetScreen target_;
    bool keyboardVisible_ = false;
    QWidget* box_ = nullptr;
    QPushButton* button_ = nullptr;
    UnreadAIHelpMessagesBadge* badge_ = nullptr;
};

} // namespace zentavo

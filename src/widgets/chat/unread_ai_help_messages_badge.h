#pragma once

#include <QWidget>

namespace zentavo {

class CountBadge;

// The number of unread support-chat replies in a small pill; nothing below one. On the
// desktop host it follows the chat bridge's unread count while it exists.
class UnreadAIHelpMessagesBadge : public QWidget {
    Q_OBJECT

public:
    explicit UnreadAIHelpMessagesBadge(QWidget* parent = nullptr);

    void setUnreadMessagesCount(int count);
    int unreadMessagesCount() const;

private:
    CountBadge* counter_ = nullptr;
};

} // namespace zentavo

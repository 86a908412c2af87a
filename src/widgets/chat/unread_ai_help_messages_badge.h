#pragma once

#include "foundation/value_stream_controller.h"

#include <QWidget>

namespace zentavo {

class StatusBadge;

// The number of unread support-chat replies in a small pill; nothing below one. On the
// desktop host it follows the chat bridge's unread count while it exists.
class UnreadAIHelpMessagesBadge : public QWidget {
    Q_OBJECT

public:
    explicit UnreadAIHelpMessagesBadge(QWidget* parent = nullptr);
    ~UnreadAIHelpMessagesBadge() override;

    void setUnreadMessagesCount(int count);
    int unreadMessagesCount() const { return count_; }

private:
    int count_ = 0;
    StatusBadge* pill_ = nullptr;
    std::optional<ValueStreamController<int>::Handle> listener_;
};

} // namespace zentavo

#include "widgets/chat/unread_ai_help_messages_badge.h"

#include "foundation/secure_platform.h"
#include "services/desktop_crisp_bridge.h"
#include "widgets/badges/count_badge.h"

#include <QHBoxLayout>

namespace zentavo {

UnreadAIHelpMessagesBadge::UnreadAIHelpMessagesBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unread_ai_help_messages_badge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    counter_ = new CountBadge(StatusBadge::Params {
        .color = Qt::white,
        .bgColor = QColor(0xFF, 0x3D, 0x5A),
        .borderRadius = 30,
        .contentInsets = QMargins(6, 1, 6, 1),
        .id = QStringLiteral("unread_ai_help_messages_count"),
    });
    row->addWidget(counter_);
    // The listener goes with this badge.
    if (SecurePlatform::isDesktopHost()) {
        DesktopCrispBridge::crispUnreadMessagesStreamController().listen(
            this, [this](const std::optional<int>& count) { setUnreadMessagesCount(count.value_or(0)); });
    }
}

void UnreadAIHelpMessagesBadge::setUnreadMessagesCount(int count)
{
    counter_->setCount(count);
}

int UnreadAIHelpMessagesBadge::unreadMessagesCount() const
{
    return counter_->count();
}

} // namespace zentavo

#include "moc_unread_ai_help_messages_badge.cpp"

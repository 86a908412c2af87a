#include "widgets/chat/unread_ai_help_messages_badge.h"

#include "foundation/secure_platform.h"
#include "services/desktop_crisp_bridge.h"
#include "widgets/status_badge.h"

#include <QHBoxLayout>

namespace zentavo {

UnreadAIHelpMessagesBadge::UnreadAIHelpMessagesBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unread_ai_help_messages_badge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (SecurePlatform::isDesktopHost()) {
        listener_ = DesktopCrispBridge::crispUnreadMessagesStreamController().listen(
            this, [this](const std::optional<int>& count) { setUnreadMessagesCount(count.value_or(0)); });
    }
}

UnreadAIHelpMessagesBadge::~UnreadAIHelpMessagesBadge()
{
    if (listener_)
        DesktopCrispBridge::crispUnreadMessagesStreamController().removeListener(*listener_);
}

void UnreadAIHelpMessagesBadge::setUnreadMessagesCount(int count)
{
    count_ = count;
    delete pill_;
    pill_ = nullptr;
    if (count_ < 1) {
        adjustSize();
        return;
    }
    pill_ = new StatusBadge(StatusBadge::Params {
        .text = QString::number(count_),
        .color = Qt::white,
        .bgColor = QColor(0xFF, 0x3D, 0x5A),
        .borderRadius = 30,
        .contentInsets = QMargins(6, 1, 6, 1),
        .id = QStringLiteral("unread_ai_help_messages_count"),
    });
    layout()->addWidget(pill_);
    pill_->setVisible(true);
    adjustSize();
}

} // namespace zentavo

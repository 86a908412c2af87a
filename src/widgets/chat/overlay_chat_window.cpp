#include "widgets/chat/overlay_chat_window.h"

#include "widgets/chat/desktop_crisp_chat_overlay.h"
#include "widgets/overlay/overlay_host.h"

#include <QWidget>

namespace zentavo {

namespace {
// Removing the entry takes the panel out of the window.
class PanelEntry final : public ChatOverlayWindow::Entry {
public:
    explicit PanelEntry(DesktopCrispChatOverlay* panel)
        : panel_(panel)
    {
    }
    ~PanelEntry() override
    {
        if (!panel_)
            return;
        // Later: the panel's own close button may be what removes it.
        panel_->hide();
        panel_->deleteLater();
    }

private:
    QPointer<DesktopCrispChatOverlay> panel_;
};
} // namespace

OverlayChatWindow::OverlayChatWindow(QWidget* window)
    : window_(window ? window->window() : nullptr)
{
}

QSize OverlayChatWindow::size() const
{
    return window_ ? window_->size() : QSize();
}

std::unique_ptr<ChatOverlayWindow::Entry> OverlayChatWindow::insert(Build build)
{
    if (!window_)
        return std::make_unique<PanelEntry>(nullptr);
    auto* panel = new DesktopCrispChatOverlay(build());
    OverlayHost::ensure(window_)->add(panel, OverlayHost::Layer::Floating);
    return std::make_unique<PanelEntry>(panel);
}

} // namespace zentavo

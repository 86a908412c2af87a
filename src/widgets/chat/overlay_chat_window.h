#pragma once

#include "services/chat_overlay_window.h"

#include <QPointer>

class QWidget;

namespace zentavo {

// The support chat's place in one main window: its panel goes among the floating entries of
// the window's overlay host.
class OverlayChatWindow final : public ChatOverlayWindow {
public:
    explicit OverlayChatWindow(QWidget* window);

    QSize size() const override;
    std::unique_ptr<Entry> insert(Build build) override;

private:
    QPointer<QWidget> window_;
};

} // namespace zentavo

#pragma once

#include "services/crisp_chat_overlay_settings.h"

#include <QSize>

#include <functional>
#include <memory>

namespace zentavo {

// The window the support chat floats in, as the dialog kit's overlay offers it. The chat
// service asks for its size and inserts an entry; the overlay builds the chat from the
// settings function each time it builds, and destroying the entry takes it out again.
class ChatOverlayWindow {
public:
    class Entry {
    public:
        virtual ~Entry() = default;
    };
    using Build = std::function<CrispChatOverlaySettings()>;

    virtual ~ChatOverlayWindow() = default;

    virtual QSize size() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Entry> insert(Build build) = 0;
};

} // namespace zentavo

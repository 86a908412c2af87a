#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zentavo {

class ChatWebView;

// Makes the support chat's browser. By default it loads the program's Qt WebEngine module on
// the first call, so the browser engine costs nothing until somebody opens the chat; tests
// install a fake instead.
class ChatWebViewFactory {
public:
    using Factory = std::function<ChatWebView*(QWidget* parent)>;

    ChatWebViewFactory() = delete;

    // A new view, or nullptr when no browser can be made here (the reason is in `error`).
    static ChatWebView* create(QWidget* parent, QString* error = nullptr);
    // Replaces the default; an empty factory restores it.
    static void install(Factory factory);
};

} // namespace zentavo

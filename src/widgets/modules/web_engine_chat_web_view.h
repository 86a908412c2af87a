#pragma once

#include "widgets/chat/chat_web_view.h"

#include <QPointer>

class QWebEngineView;

namespace zentavo {

// The support chat's browser on Qt WebEngine. It lives in a module of its own that the
// program loads the first time the chat opens, so the browser engine is not loaded before.
class WebEngineChatWebView final : public ChatWebView {
    Q_OBJECT

public:
    explicit WebEngineChatWebView(QWidget* parent = nullptr);
    ~WebEngineChatWebView() override;

    void initialise() override;
    void load(const QUrl& address) override;
    void runScript(const QString& script, ScriptDone done) override;
    void release() override;

    // `script` wrapped so that its value comes back as text and a thrown error as a message.
    static QString wrapped(const QString& script);

private:
    QPointer<QWebEngineView> view_;
};

} // namespace zentavo

extern "C" Q_DECL_EXPORT zentavo::ChatWebView* zentavo_create_chat_web_view(QWidget* parent);

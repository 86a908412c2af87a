#pragma once

#include "widgets/chat/chat_web_view.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace zentavo::testing {

// A chat browser that records what the panel asks of it. Scripts are answered at once by the
// responder (an empty text by default), or held until answerHeld() when holding is on.
class FakeChatWebView final : public ChatWebView {
    Q_OBJECT

public:
    using Responder = std::function<Outcome<QString>(const QString& script)>;

    explicit FakeChatWebView(QWidget* parent = nullptr);

    void initialise() override { ++initialised; }
    void load(const QUrl& address) override { loaded.append(address); }
    void runScript(const QString& script, ScriptDone done) override;
    void release() override { ++released; }

    // The page finished loading.
    void completeNavigation();
    // Answers the held scripts, oldest first.
    void answerHeld();
    // How many of the scripts run so far were exactly `script`.
    int count(const QString& script) const { return static_cast<int>(scripts.count(script)); }

    Responder responder;
    bool hold = false;
    int initialised = 0;
    int released = 0;
    QList<QUrl> loaded;
    QStringList scripts;

private:
    QList<std::pair<QString, ScriptDone>> held_;
};

} // namespace zentavo::testing

/*
 * Plays the browser without a page: each script is recorded and its callback gets the responder's
 * answer, at once or in a later batch.
 */
#include "support/widgets/fake_chat_web_view.h"

namespace zentavo::testing {

FakeChatWebView::FakeChatWebView(QWidget* parent)
    : ChatWebView(parent)
{
    setObjectName(QStringLiteral("fake_chat_web_view"));
}

void FakeChatWebView::runScript(const QString& script, ScriptDone done)
{
    scripts.append(script);
    if (hold) {
        held_.append({ script, std::move(done) });
        return;
    }
    done(responder ? responder(script) : Outcome<QString>(QString()));
}

void FakeChatWebView::completeNavigation()
{
    Q_EMIT loadingStateChanged(LoadingState::started);
    Q_EMIT loadingStateChanged(LoadingState::navigationCompleted);
}

void FakeChatWebView::answerHeld()
{
    // The list is emptied before any callback runs, so a script run from a callback while hold is
    // on waits for the next call.
    const QList<std::pair<QString, ScriptDone>> held = std::move(held_);
    held_.clear();
    for (const auto& [script, done] : held)
        done(responder ? responder(script) : Outcome<QString>(QString()));
}

} // namespace zentavo::testing

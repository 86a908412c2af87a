#pragma once

#include "foundation/outcome.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace zentavo {

// The embedded browser the support chat runs in. The panel needs only these operations; the
// program's one runs on Qt WebEngine, loaded on the first use, and tests use a recording fake.
class ChatWebView : public QWidget {
    Q_OBJECT

public:
    enum class LoadingState { started, navigationCompleted };
    using ScriptDone = std::function<void(Outcome<QString>)>;

    using QWidget::QWidget;

    // Makes the browser; before this the view shows nothing and loads nothing.
    virtual void initialise() = 0;
    virtual void load(const QUrl& address) = 0;
    // Runs `script` in the page; `done` hears its value as text ("" for nothing), or the error
    // the page threw. `done` may never be called when the view goes first.
    virtual void runScript(const QString& script, ScriptDone done) = 0;
    // Lets go of the browser and its page.
    virtual void release() = 0;

Q_SIGNALS:
    void loadingStateChanged(zentavo::ChatWebView::LoadingState state);
};

} // namespace zentavo

#include "widgets/modules/web_engine_chat_web_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace zentavo {

WebEngineChatWebView::WebEngineChatWebView(QWidget* parent)
    : ChatWebView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebEngineChatWebView::~WebEngineChatWebView()
{
    release();
}

void WebEngineChatWebView::initialise()
{
    if (view_)
        return;
    view_ = new QWebEngineView(this);
    layout()->addWidget(view_);
    connect(view_, &QWebEngineView::loadStarted, this,
        [this] { Q_EMIT loadingStateChanged(LoadingState::started); });
    // A failed load also ends its navigation; the page shows the failure itself.
    connect(view_, &QWebEngineView::loadFinished, this,
        [this](bool) { Q_EMIT loadingStateChanged(LoadingState::navigationCompleted); });
}

void WebEngineChatWebView::load(const QUrl& address)
{
    if (view_)
        view_->load(address);
}

QString WebEngineChatWebView::wrapped(const QString& script)
{
    // The script travels as a JSON string, so nothing in it can end the wrapper early.
    const QByteArray quoted = QJsonDocument(QJsonArray { script }).toJson(QJsonDocument::Compact);
    const QString literal = QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QStringLiteral("(function(){try{var v=(0,eval)(%1);"
                          "return JSON.stringify({ok:true,value:(v===undefined||v===null)?'':String(v)});}"
                          "catch(e){return JSON.stringify({ok:false,error:String(e)});}})()")
        .arg(literal);
}

void WebEngineChatWebView::runScript(const QString& script, ScriptDone done)
{
    if (!view_) {
        done(Error(QStringLiteral("unavailable"), QStringLiteral("The chat page is not loaded")));
        return;
    }
    view_->page()->runJavaScript(wrapped(script), [done = std::move(done)](const QVariant& result) {
        const QJsonObject answer = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        if (answer.value(QStringLiteral("ok")).toBool()) {
            done(answer.value(QStringLiteral("value")).toString());
            return;
        }
        const QString message = answer.contains(QStringLiteral("error"))
            ? answer.value(QStringLiteral("error")).toString()
            : QStringLiteral("The page gave no answer");
        done(Error(QStringLiteral("script-error"), message));
    });
}

void WebEngineChatWebView::release()
{
    if (!view_)
        return;
    view_->stop();
    delete view_.data();
}

} // namespace zentavo

zentavo::ChatWebView* zentavo_create_chat_web_view(QWidget* parent)
{
    return new zentavo::WebEngineChatWebView(parent);
}

#include "moc_web_engine_chat_web_view.cpp"

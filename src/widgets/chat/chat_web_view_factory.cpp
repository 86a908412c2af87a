#include "widgets/chat/chat_web_view_factory.h"

#include "widgets/chat/chat_web_view.h"

#include "widgets/platform/loadable_module.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt GUI's setter of the context that every later OpenGL context shares with (the one
// Qt::AA_ShareOpenGLContexts makes at the application's start). Qt exports it without
// declaring it in a public header.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace zentavo {

namespace {
using Create = ChatWebView* (*)(QWidget*);

ChatWebViewFactory::Factory& chatWebViewFactoryInstalled()
{
    static ChatWebViewFactory::Factory factory;
    return factory;
}

// The browser engine draws its pages with OpenGL contexts that share with one global context.
// The program does not make that context at start, which would load an OpenGL driver for every
// run; it is made here, right before the engine loads, which is the first thing the engine
// checks. As at a start with Qt::AA_ShareOpenGLContexts, the context stays set even when it
// could not be created (no OpenGL here): the engine then draws in software.
void prepareBrowserGraphics()
{
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

LoadableModule& browserModule()
{
    static LoadableModule module(QStringLiteral("libzentavo_chat_webengine.so"),
        QByteArrayLiteral("zentavo_create_chat_web_view"), prepareBrowserGraphics);
    return module;
}
} // namespace

ChatWebView* ChatWebViewFactory::create(QWidget* parent, QString* error)
{
    if (chatWebViewFactoryInstalled())
        return chatWebViewFactoryInstalled()(parent);
    const auto create = reinterpret_cast<Create>(browserModule().entry(error));
    return create ? create(parent) : nullptr;
}

void ChatWebViewFactory::install(Factory factory)
{
    chatWebViewFactoryInstalled() = std::move(factory);
}

} // namespace zentavo

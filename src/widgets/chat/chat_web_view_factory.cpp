#include "widgets/chat/chat_web_view_factory.h"

#include "widgets/chat/chat_web_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <dlfcn.h>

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

const QString moduleFile = QStringLiteral("libzentavo_chat_webengine.so");
const char* const entryPoint = "zentavo_create_chat_web_view";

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

Create resolveModule(QString* error)
{
    static Create create = nullptr;
    static QString failure;
    if (create || !failure.isEmpty()) {
        if (!create && error)
            *error = failure;
        return create;
    }
    QStringList reasons;
    for (const QString& candidate : ChatWebViewFactory::moduleCandidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        prepareBrowserGraphics();
        QLibrary library(candidate);
        if (!library.load()) {
            reasons.append(library.errorString());
            continue;
        }
        create = reinterpret_cast<Create>(library.resolve(entryPoint));
        if (create)
            return create;
        reasons.append(library.errorString());
    }
    failure = reasons.isEmpty() ? QStringLiteral("The browser module is not installed")
                                : reasons.join(QStringLiteral("; "));
    if (error)
        *error = failure;
    return nullptr;
}
} // namespace

QStringList ChatWebViewFactory::moduleCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates.append(QDir(QCoreApplication::applicationDirPath()).filePath(moduleFile));
    // The build puts the module beside the widget library this code lives in.
    static const char anchor = 0;
    Dl_info info {};
    if (dladdr(&anchor, &info) != 0 && info.dli_fname) {
        const QString beside
            = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(moduleFile);
        if (!candidates.contains(beside))
            candidates.append(beside);
    }
    return candidates;
}

ChatWebView* ChatWebViewFactory::create(QWidget* parent, QString* error)
{
    if (chatWebViewFactoryInstalled())
        return chatWebViewFactoryInstalled()(parent);
    const Create create = resolveModule(error);
    return create ? create(parent) : nullptr;
}

void ChatWebViewFactory::install(Factory factory)
{
    chatWebViewFactoryInstalled() = std::move(factory);
}

} // namespace zentavo

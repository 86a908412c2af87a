#include "widgets/chat/chat_web_view_factory.h"

#include "widgets/chat/chat_web_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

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

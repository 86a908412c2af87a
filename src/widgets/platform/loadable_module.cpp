/*
 * Finds a module's file, loads it and resolves its entry point. entry() tries the paths from
 * candidates() in order and takes the first that both loads and resolves. Success and failure are
 * both kept, so later calls search no more.
 */
#include "widgets/platform/loadable_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace zentavo {

LoadableModule::LoadableModule(QString fileName, QByteArray entryPoint, std::function<void()> beforeLoad)
    : fileName_(std::move(fileName))
    , entryPoint_(std::move(entryPoint))
    , beforeLoad_(std::move(beforeLoad))
{
}

QStringList LoadableModule::candidates() const
{
    QStringList found;
    if (QCoreApplication::instance())
        found.append(QDir(QCoreApplication::applicationDirPath()).filePath(fileName_));
    // The build puts a module beside the library this code lives in (or beside the programs,
    // when they hold the kit themselves).
    static const char anchor = 0;
    Dl_info info {};
    // dladdr() names the binary that holds `anchor`, so the variable has to be defined in this
    // code and not in a caller's.
    if (dladdr(&anchor, &info) != 0 && info.dli_fname) {
        const QString beside
            = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(fileName_);
        if (!found.contains(beside))
            found.append(beside);
    }
    return found;
}

void* LoadableModule::entry(QString* error)
{
    if (entry_ || !failure_.isEmpty()) {
        if (!entry_ && error)
            *error = failure_;
        return entry_;
    }
    QStringList reasons;
    for (const QString& candidate : candidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        // Dropped once run, so a second candidate does not run it again; when no candidate exists
        // it does not run at all.
        if (beforeLoad_) {
            beforeLoad_();
            beforeLoad_ = nullptr;
        }
        // Destroying a QLibrary does not unload the file, so the resolved pointer outlives this
        // local.
        QLibrary library(candidate);
        if (!library.load()) {
            reasons.append(library.errorString());
            continue;
        }
        entry_ = reinterpret_cast<void*>(library.resolve(entryPoint_.constData()));
        if (entry_)
            return entry_;
        reasons.append(library.errorString());
    }
    failure_ = reasons.isEmpty() ? QStringLiteral("The module %1 is not installed").arg(fileName_)
                                 : reasons.join(QStringLiteral("; "));
    if (error)
        *error = failure_;
    return nullptr;
}

} // namespace zentavo

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zentavo {

// A part of the program built as a module of its own (src/widgets/modules) and loaded the first
// time it is needed, so the libraries behind it (a browser engine, a media framework) cost
// nothing before. The module stays loaded until the program ends.
class LoadableModule {
public:
    // `beforeLoad` runs once, right before the module's file is first loaded.
    LoadableModule(QString fileName, QByteArray entryPoint, std::function<void()> beforeLoad = {});

    // The module's entry point, loaded on the first call; nullptr when the module cannot be
    // loaded here (the reason in `error`, the same on every later call).
    void* entry(QString* error = nullptr);
    // Where the module is looked for: beside the program, then beside the code that loads it.
    QStringList candidates() const;

private:
    QString fileName_;
    QByteArray entryPoint_;
    std::function<void()> beforeLoad_;
    void* entry_ = nullptr;
    QString failure_;
};

} // namespace zentavo

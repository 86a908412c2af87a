#include "app/globals_provider.h"

#include "app/console_screen_rows.h"
#include "app/editor_screen_rows.h"
#include "app/entry_screen_rows.h"
#include "app/hub_rows.h"
#include "app/opener_rows.h"
#include "app/parent_screen_rows.h"
#include "app/platform_rows.h"
#include "app/service_registry.h"
#include "app/service_rows.h"
#include "app/store_rows.h"
#include "foundation/toast_sink.h"
#include "services/app_heartbeat_stream_manager.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/toast_presenter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace zentavo {

// The rows in the order they must be registered: each group's rows reach only the groups above.
void GlobalsProvider::registerServices(ServiceRegistry& r, const Inputs& in)
{
    registerPlatformRows(r, in);
    registerStoreRows(r);
    registerHubRows(r);
    registerServiceRows(r, in);
    registerParentScreenRows(r);
    registerConsoleScreenRows(r);
    registerEditorScreenRows(r);
    registerEntryScreenRows(r);
    registerOpenerRows(r, in);
}

GlobalsProvider::GlobalsProvider(Inputs inputs)
    : inputs_(std::move(inputs))
    , registry_(std::make_unique<ServiceRegistry>())
    , window_(std::make_unique<QWidget>())
{
    registerServices(*registry_, inputs_);
    window_->setObjectName(QStringLiteral("ZentavoWindow"));
    window_->setWindowTitle(QStringLiteral("Zentavo"));
    window_->setLayoutDirection(Qt::LeftToRight);
    window_->setLocale(QLocale(QLocale::English));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    overlay_ = OverlayHost::ensure(window_.get());
    OverlayHost::setToastHost(overlay_);
    toasts_ = std::make_unique<ToastPresenter>();
    ToastSink::install(toasts_.get());
    // "Detached": the program is about to end.
    if (QCoreApplication* app = QCoreApplication::instance())
        aboutToQuit_ = connect(app, &QCoreApplication::aboutToQuit, this,
            [] { AppHeartbeatStreamManager::instance().dispose(); });
}

void GlobalsProvider::mount(const Child& child)
{
    delete child_.data();
    std::unique_ptr<QWidget> made = child ? child(*registry_) : nullptr;
    if (!made)
        return;
    child_ = made.get();
    window_->layout()->addWidget(made.release());
}

GlobalsProvider::~GlobalsProvider()
{
    disconnect(aboutToQuit_);
    if (OverlayHost::toastHost() == overlay_)
        OverlayHost::setToastHost(nullptr);
    if (ToastSink::instance() == toasts_.get())
        ToastSink::install(nullptr);
    // The child and its window go before the services they use.
    window_.reset();
    registry_.reset();
}

} // namespace zentavo

#include "moc_globals_provider.cpp"

#include "services/online_status_service.h"

#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/system_connectivity.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace zentavo {

namespace {

// Runs on its own; the handle it holds keeps the store alive until the switch is done.
QCoro::Task<void> reportSwitch(
    QCoro::Task<Outcome<void>> switching, std::shared_ptr<DocumentDatabase> database, bool enabled)
{
    const Outcome<void> outcome = co_await std::move(switching);
    database.reset();
    if (!outcome.ok())
        LogService::instance().error(
            QStringLiteral("Switching the store's network %1 failed: %2")
                .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"), outcome.error().message()));
}

} // namespace

OnlineStatusService::OnlineStatusService(std::unique_ptr<ConnectivityFacility> facility, QObject* parent)
    : QObject(parent)
    , facility_(std::move(facility))
{
    const QPointer<OnlineStatusService> self(this);
    facility_->checkConnectivity([self](const ConnectionTypes& types) {
        if (self)
            self->apply(types);
    });
    connect(facility_.get(), &ConnectivityFacility::connectivityChanged, this, &OnlineStatusService::apply);
}

OnlineStatusService::~OnlineStatusService() = default;

OnlineStatusService& OnlineStatusService::instance()
{
    // Lives to the end of the process, like the watch it keeps.
    static OnlineStatusService* const service
        = new OnlineStatusService(std::make_unique<SystemConnectivity>());
    return *service;
}

bool OnlineStatusService::isOnline() const
{
    return status_.currentValue() == NetworkStatusEnum::active;
}

bool OnlineStatusService::isOnlineLinks(const ConnectionTypes& types)
{
    return types.contains(ConnectionType::mobile) || types.contains(ConnectionType::wifi)
        || types.contains(ConnectionType::ethernet);
}

void OnlineStatusService::setDatabase(std::shared_ptr<DocumentDatabase> database)
{
    database_ = std::move(database);
    if (status_.currentValue())
        switchNetwork(isOnline());
}

void OnlineStatusService::apply(const ConnectionTypes& types)
{
    const NetworkStatusEnum status
        = isOnlineLinks(types) ? NetworkStatusEnum::active : NetworkStatusEnum::inactive;
    if (status_.currentValue() == status)
        return;
    status_.add(status);
    switchNetwork(status == NetworkStatusEnum::active);
}

void OnlineStatusService::switchNetwork(bool enabled)
{
    if (!database_)
        return;
    QCoro::Task<Outcome<void>> switching = enabled ? database_->enableNetwork() : database_->disableNetwork();
    reportSwitch(std::move(switching), database_, enabled);
}

} // namespace zentavo

#include "moc_online_status_service.cpp"

#include "support/ui/parent_console_rig.h"

#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/daily_summary_service.h"
#include "services/survey_service.h"
#include "services/web_history_service.h"
#include "support/cloud/store_fixture.h"

#include <QTest>

namespace zentavo {

ParentConsoleRig::ParentConsoleRig(qint64 nowMs)
    : SessionsRig(nowMs)
{
}

ParentConsoleRig::~ParentConsoleRig() = default;

SelectedDependenciesService& ParentConsoleRig::start()
{
    SelectedDependenciesService& started = SessionsRig::start();
    HubServicesRig& store = pins.hub;
    summaries = std::make_unique<DailySummaryService>(store.provider, pins.holder(), LogService::instance());
    history = std::make_unique<WebHistoryService>(
        webStorage, pins.holder(), LogService::instance(), pins.time(), QTimeZone::utc());
    surveys = std::make_unique<SurveyService>(store.provider, LogService::instance(), pins.time());
    menu = std::make_unique<ParentMenuServices>(
        ParentMenuServices { .hub = started, .holder = pins.holder(), .surveys = *surveys });
    settings = std::make_unique<AccountSettingsServices>(AccountSettingsServices {
        .hub = started, .holder = pins.holder(), .time = pins.time(), .accounts = *store.accounts });
    events = std::make_unique<EventsServices>(EventsServices { .hub = started,
        .holder = pins.holder(),
        .time = pins.time(),
        .actions = *store.actions,
        .files = &files });
    days = std::make_unique<DailySummariesServices>(DailySummariesServices { .hub = started,
        .holder = pins.holder(),
        .time = pins.time(),
        .summaries = *summaries,
        .sessions = *store.sessions,
        .activities = *store.activities });
    web = std::make_unique<WebHistoryServices>(WebHistoryServices {
        .hub = started, .holder = pins.holder(), .time = pins.time(), .history = *history });
    return started;
}

void ParentConsoleRig::updateAccount(const DocumentMap& fields)
{
    const QString path = QStringLiteral("accounts/") + PinFamily::account;
    QVERIFY(StoreFixture::await(pins.hub.store.admin->doc(path).update(fields)).ok());
    const DocumentMap expected = fields;
    settle([this, expected] {
        const auto stored = pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account);
        return stored.has_value();
    });
    pins.hub.pump(60);
}

void ParentConsoleRig::putMany(
    const QString& collection, const QList<std::pair<QString, DocumentMap>>& documents)
{
    constexpr qsizetype batchSize = 500;
    for (qsizetype from = 0; from < documents.size(); from += batchSize) {
        WriteBatch batch = pins.hub.store.admin->batch();
        for (const auto& [id, data] : documents.mid(from, batchSize))
            batch.set(pins.hub.store.admin->doc(accountPath(collection + QLatin1Char('/') + id)), data);
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the documents could not be written");
    }
}

DocumentMap ParentConsoleRig::storedAccount()
{
    return pins.hub.store.read(QStringLiteral("accounts"), PinFamily::account).value_or(DocumentMap {});
}

} // namespace zentavo

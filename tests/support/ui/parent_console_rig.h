#pragma once

#include "support/services/memory_web_history_storage.h"
#include "support/ui/sessions_rig.h"
#include "ui/account_settings/account_settings_services.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "ui/events/events_services.h"
#include "ui/parent_menu/parent_menu_services.h"
#include "ui/web_history/web_history_services.h"

#include <memory>

namespace zentavo {

class DailySummaryService;
class SurveyService;
class WebHistoryService;

// The sessions rig (the parent selected, two children, two PCs and four modes) with the services
// of the parent console's menu, account settings, event log, daily summaries and web history,
// the web history's chunks kept in memory.
struct ParentConsoleRig : SessionsRig {
    explicit ParentConsoleRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ParentConsoleRig();

    SelectedDependenciesService& start();
    // Writes the account's fields as the backend would and waits until the hub has them.
    void updateAccount(const DocumentMap& fields);
    // Many documents under the account's collection, in batches of the store's largest size.
    void putMany(const QString& collection, const QList<std::pair<QString, DocumentMap>>& documents);
    // The account's document as stored.
    DocumentMap storedAccount();

    std::shared_ptr<MemoryWebHistoryStorage> webStorage = std::make_shared<MemoryWebHistoryStorage>();
    std::unique_ptr<DailySummaryService> summaries;
    std::unique_ptr<WebHistoryService> history;
    std::unique_ptr<SurveyService> surveys;
    std::unique_ptr<ParentMenuServices> menu;
    std::unique_ptr<AccountSettingsServices> settings;
    std::unique_ptr<EventsServices> events;
    std::unique_ptr<DailySummariesServices> days;
    std::unique_ptr<WebHistoryServices> web;
};

} // namespace zentavo

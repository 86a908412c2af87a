#pragma once

#include "foundation/document_map.h"
#include "foundation/ga_events.h"

#include <memory>
#include <optional>

namespace zentavo {

class AnalyticsContext;
class AnalyticsSink;

// The program's usage events. Only production builds outside sandbox mode send anything: the
// event goes to the sink under its name exactly as spelled, with the caller's parameters plus
// "platform" and, when known, "account_id", "avatar_id" and "user_type". Everywhere else an
// info line records that the event was skipped. Sending reports no failure. UI thread only.
class FirebaseAnalyticsService {
public:
    // Becomes the process-wide instance. A missing context adds only "platform"; a missing
    // sink drops every event.
    explicit FirebaseAnalyticsService(
        std::shared_ptr<const AnalyticsContext> context = {}, std::shared_ptr<AnalyticsSink> sink = {});
    ~FirebaseAnalyticsService();
    FirebaseAnalyticsService(const FirebaseAnalyticsService&) = delete;
    FirebaseAnalyticsService& operator=(const FirebaseAnalyticsService&) = delete;

    // The most recently constructed live instance; nullptr before the first or after it ends.
    static FirebaseAnalyticsService* instance();

    void logEvent(GaEvents event, const std::optional<DocumentMap>& parameters = std::nullopt) const;

    // From now until the process ends nothing is sent (a sandbox family was selected).
    void enterSandboxMode() { sandboxed_ = true; }
    bool isSandboxed() const { return sandboxed_; }

    // The caller's parameters with the common ones added or overwritten.
    DocumentMap withCommonParameters(DocumentMap parameters) const;

private:
    std::shared_ptr<const AnalyticsContext> context_;
    std::shared_ptr<AnalyticsSink> sink_;
    bool sandboxed_ = false;
};

} // namespace zentavo

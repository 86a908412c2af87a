/*
 * Names a widget after its test id and then hooks it up according to the build: a click tracker in
 * production, nothing more in stage, and elsewhere an entry in the automation registry when
 * automation is on. The entry's callbacks are the caller's own where the options give them, and
 * otherwise go through the widget's Testable interface.
 */
#include "widgets/state/testable_wrapper.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/document_value.h"
#include "widgets/platform/click_analytics.h"
#include "widgets/state/automation_registry.h"
#include "widgets/state/testable.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace zentavo::TestableWrapper {

namespace {
// Logs a click on every release over its widget and lets the event go on.
class ClickTracker : public QObject {
public:
    // The tracker is a child of its widget, so Qt deletes it together with the widget.
    ClickTracker(QWidget* widget, QString id)
        : QObject(widget)
        , id_(std::move(id))
    {
        setObjectName(QStringLiteral("click_tracker"));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched == parent()) {
            if (ClickAnalytics* analytics = ClickAnalytics::instance())
                analytics->logEvent(
                    GaEvents::UI_ELEMENT_CLICK, DocumentMap { { QStringLiteral("element_id"), id_ } });
        }
        return false;
    }

private:
    QString id_;
};

bool automationEnabled()
{
    AppSharedPreferences& prefs = AppSharedPreferences::instance();
    return prefs.isInitialized() && prefs.isAutomationEnabled();
}

// With several children it is unclear which one to follow, so the search ends there just as it
// does at a leaf.
const QWidget* singleChild(const QWidget* widget)
{
    const QList<QWidget*> children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return children.size() == 1 ? children.first() : nullptr;
}
} // namespace

std::optional<QString> errorOf(const QWidget* widget)
{
    const QWidget* current = widget;
    for (int level = 0; current && level <= 4; ++level) {
        // The first Testable ends the search even when it has no error to report; nothing below it
        // is asked.
        if (const auto* testable = dynamic_cast<const Testable*>(current))
            return testable->testError();
        current = singleChild(current);
    }
    return std::nullopt;
}

QWidget* wrapTestable(QWidget* widget, const std::optional<QString>& id, Options options)
{
    if (!widget || !id || !options.wrap)
        return widget;
    widget->setObjectName(*id);
    // Decided before the automation setting is read, so production and stage builds register
    // nothing even with automation switched on.
    if (AppSharedPreferences::isProdOrStage()) {
        if (AppSharedPreferences::isProd())
            new ClickTracker(widget, *id);
        return widget;
    }
    if (!automationEnabled())
        return widget;
    // The registry's callbacks may be called after the widget is gone. The guard is null then, the
    // cast of a null pointer gives null, and the defaults read and set nothing.
    QPointer<QWidget> guard(widget);
    AutomationRegistry::Entry entry;
    entry.id = *id;
    entry.widget = widget;
    entry.scrollableId = options.scrollableId;
    entry.readValue = [guard]() -> std::optional<QString> {
        const auto* testable = dynamic_cast<const Testable*>(guard.data());
        return testable ? testable->testValue() : std::nullopt;
    };
    if (options.onSetValue) {
        entry.setValue = options.onSetValue;
    } else {
        entry.setValue = [guard](const QVariant& value) {
            if (auto* testable = dynamic_cast<Testable*>(guard.data()))
                testable->setTestValue(value);
        };
    }
    if (options.onRequestError) {
        entry.readError = options.onRequestError;
    } else {
        entry.readError = [guard] { return guard ? errorOf(guard) : std::nullopt; };
    }
    AutomationRegistry::instance().add(std::move(entry));
    return widget;
}

} // namespace zentavo::TestableWrapper

#pragma once

#include "model/activity.h"
#include "model/activity_template.h"

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

struct ActivitiesScreenServices;
struct ActivitiesScreenState;
template <class T> class AdvancedTableWidget;

// The activities screen's "catalogue" tab: the family's activity templates with their
// reward, checklist and description; a tap edits a template, "use_template" makes an activity
// from it in the editor, and a manager adds templates and deletes the ticked ones.
class ActivityTemplatesTable {
public:
    ActivityTemplatesTable() = delete;

    struct DeleteResult {
        int deleted = 0;
        int failed = 0;
    };

    static AdvancedTableWidget<ActivityTemplate>* make(const ActivitiesScreenServices& services,
        const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent);

    // The new activity "use_template" opens the editor with (nothing is written here): for the
    // screen's child alone, with a name unique among its activities of today, else for the
    // children the template is linked to.
    static Activity activityFromTemplate(const ActivitiesScreenServices& services,
        const ActivitiesScreenState& state, const ActivityTemplate& from);
    // The checklist's entries as "• " lines: all of up to three, else three and "...".
    static QString checklistText(const ActivityTemplate& activityTemplate);
    // The description cut to at most 100 characters.
    static QString descriptionText(const ActivityTemplate& activityTemplate);
    // Deletes the templates one after another and tells how many went and how many failed.
    [[nodiscard]] static QCoro::Task<DeleteResult> deleteTemplates(
        const ActivitiesScreenServices& services, QList<ActivityTemplate> templates);

private:
    // Asks, deletes and tells; the ticks are cleared while the table lives.
    [[nodiscard]] static QCoro::Task<Outcome<void>> confirmAndDelete(const ActivitiesScreenServices* services,
        QPointer<QWidget> host, QList<ActivityTemplate> selected, QPointer<QWidget> table,
        std::function<void()> clear);
};

} // namespace zentavo

#pragma once

#include "model/activity_reward.h"
#include "model/avatar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zentavo {

class TextEditingController;

// The sections the activity editor and the template editor share, written once: the picture with
// its edit badge, the name and description fields (with the super admin's localisation-key block
// and marker), the assignees with the two group entries, the reward header, the section buttons
// of the checklist, tags and schedule, and the switches. Each builder returns a new widget.
class ActivityEditorSections {
public:
    // The group entries' keys (page "page_activity" for their names).
    static inline const QString wholeFamilyKey = QStringLiteral("whole_family");
    static inline const QString allChildrenKey = QStringLiteral("all_children");

    // The two group entries, child avatars whose ids are "<idPage>::whole_family" and
    // "<idPage>::all_children" and whose names are those keys' texts.
    static QList<Avatar> groupEntries(const QString& idPage);
    // The selection rule: the whole-family entry selects every avatar, the all-children entry
    // every avatar that is not a manager; otherwise the pick stays.
    static QList<Avatar> adjustSelection(
        const QList<Avatar>& picked, const QList<Avatar>& avatars, const QString& idPage);
    // "avat_" + id of each avatar, in order and without repeats.
    static QStringList smartIdsOf(const QList<Avatar>& avatars);

    // The 120 by 120 picture; with `onEdit` a pencil badge on it.
    static QWidget* picture(const std::optional<QString>& image, std::function<void()> onEdit);

    struct TextParams {
        QString id {};
        QString label {};
        TextEditingController* controller = nullptr;
        bool readOnly = false;
        std::optional<QString> error {};
        std::function<void(const QString&)> onChanged {};
        std::function<void(const QString&)> onEditingDone {};
        // The super admin's block: the label's key on page "super_admin" and the key itself.
        bool superAdmin = false;
        QString keyLabel {};
        QString key {};
        std::function<void(const QString&)> onKeyChanged {};
        // The amber marker before the field: the shown text comes from the key.
        bool marked = false;
    };
    // The localisation-key block (super admins), then the marker and the markdown field.
    static QWidget* textBlock(TextParams params);

    struct AssigneeParams {
        QString id {};
        QString label {};
        QString idPage {};
        QList<Avatar> avatars {};
        QStringList smartIds {};
        bool readOnly = false;
        std::optional<QString> error {};
        std::function<void(const QList<Avatar>&)> onChanged {};
    };
    // The multi-select list of the group entries and the avatars, rows "tid_assign_to_…".
    static QWidget* assignees(AssigneeParams params);

    // The reward header ("btn-add-rewards"): trophy, "rewards" and the token and gem amounts.
    static QWidget* rewardHeader(
        const std::optional<ActivityReward>& reward, bool grey, std::function<void()> onTap);
    // A white box around the rows, its border red while `error`.
    static QWidget* box(const QList<QWidget*>& rows, bool error);
    // A red error line with its test id.
    static QWidget* errorLine(const QString& id, const QString& text);

    struct SectionParams {
        QString id {};
        char32_t glyph = 0;
        QString title {};
        // A badge with the count when above 0.
        int count = 0;
        bool grey = false;
        // Further lines under the title.
        QStringList lines {};
        QString footer {};
        // Inside the reward box: no border of its own.
        bool inBox = false;
        std::function<void()> onTap {};
    };
    static QWidget* section(SectionParams params);

    struct SwitchParams {
        QString id {};
        QString label {};
        QString tooltip {};
        bool value = false;
        bool enabled = true;
        std::function<void(bool)> onChanged {};
    };
    static QWidget* switchRow(SwitchParams params);
};

} // namespace zentavo

#pragma once

#include "foundation/document_map.h"
#include "foundation/tuple.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zentavo {

// What an activity is, apart from who does it and when: name, description, picture,
// checklist, how many times the reward counts, and its approval and evidence flags.
class ActivityInstance {
public:
    // An entry's text and whether it is ticked (nothing: not yet decided).
    using CheckEntry = Tuple<QString, std::optional<bool>>;

    struct Fields {
        bool autoApproval = false;
        QList<CheckEntry> checklist {};
        qint64 multiply = 1;
        QString name {};
        QString description {};
        std::optional<QString> img {};
        qint64 quantity = 0;
        QString localizedName {};
        QString localizedDescription {};
        bool requireEvidence = false;
        bool noBonus = false;

        bool operator==(const Fields&) const = default;
    };

    // quantity always stays; name and description follow the own-text rule.
    struct Changes {
        std::optional<bool> autoApproval {};
        std::optional<QList<CheckEntry>> checklist {};
        std::optional<QString> description {};
        // A producer of the new picture, so a copy can clear it.
        std::function<std::optional<QString>()> img {};
        std::optional<QString> localizedDescription {};
        std::optional<QString> localizedName {};
        std::optional<qint64> multiply {};
        std::optional<QString> name {};
        std::optional<bool> noBonus {};
        std::optional<bool> requireEvidence {};
    };

    // The empty instance.
    ActivityInstance() = default;
    explicit ActivityInstance(Fields fields);

    const Fields& fields() const { return f_; }
    const QList<CheckEntry>& checklist() const { return f_.checklist; }
    qint64 multiply() const { return f_.multiply; }
    const QString& name() const { return f_.name; }
    const QString& localizedName() const { return f_.localizedName; }

    // The "checklist" map's entries first, then those of "checklistOrdered". TypeError on a
    // missing required key or a value of another type; the owner's reader turns it into its
    // placeholder.
    static ActivityInstance fromJson(const DocumentMap& map);
    // 12 keys; "checklist" always an empty map, the entries under "checklistOrdered".
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    ActivityInstance copyWith(Changes changes) const;

    QString displayName() const;
    QString displayDescription() const;
    bool isNameOverridden() const { return !f_.name.trimmed().isEmpty(); }
    bool isDescriptionOverridden() const { return !f_.description.trimmed().isEmpty(); }

    QString toString() const;
    bool operator==(const ActivityInstance&) const = default;

private:
    Fields f_;
};

} // namespace zentavo

#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zentavo {

// Something a child can unlock with gems ("accounts"/a/"goals"/id).
class Goal {
public:
    struct Fields {
        QString name {};
        QString description {};
        QStringList linkedAvatars {};
        qint64 cost = 0;
        qint64 maxRedemptions = 0;
        std::optional<QString> img {};
        QString localizedName {};
        QString localizedDescription {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        // Own texts: trimmed, "" when equal to the localised default.
        std::optional<QString> name {};
        std::optional<QString> description {};
        std::optional<QStringList> linkedAvatars {};
        std::optional<qint64> cost {};
        std::optional<qint64> maxRedemptions {};
        // A producer of the new picture, so a copy can clear it.
        std::function<std::optional<QString>()> img {};
        std::optional<QString> localizedName {};
        std::optional<QString> localizedDescription {};
    };

    Goal(std::optional<QString> id, Fields fields);

    // A cost or redemption count that is not a whole number or is negative reads 0; texts and
    // lists of another type are a TypeError for the caller.
    static Goal fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    DocumentMap forRequest() const;
    // A whole number of at least 0 under the key; 0 for anything else (2.5, -5, "3").
    static qint64 readCount(const DocumentMap& data, const QString& key);
    // ArgumentError "cost must be non-negative", then "maxRedemptions must be non-negative".
    Goal copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return id_; }
    const Fields& fields() const { return f_; }
    qint64 cost() const { return f_.cost; }

    QString displayName() const;
    QString displayDescription() const;
    bool isNameOverridden() const { return !f_.name.trimmed().isEmpty(); }

    QString toString() const;
    bool operator==(const Goal& other) const { return id_ == other.id_ && f_ == other.f_; }

private:
    std::optional<QString> id_;
    Fields f_;
};

} // namespace zentavo

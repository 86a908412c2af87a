#pragma once

#include "foundation/document_map.h"

#include <QMetaType>
#include <QString>
#include <optional>

namespace zentavo {

// A saved pair of token and gem amounts with a name, picked as an activity's reward
// ("accounts"/a/"rewards"/id).
class Reward {
public:
    struct Changes {
        std::optional<std::optional<QString>> id {};
        std::optional<qint64> gems {};
        // Trimmed; "" when equal to the localised default.
        std::optional<QString> name {};
        std::optional<qint64> tokens {};
        std::optional<QString> localizedName {};
    };

    Reward(std::optional<QString> id, qint64 gems, QString name, qint64 tokens, QString localizedName = {});

    // TypeError for the caller when "gems", "name" or "tokens" is missing or of another type.
    static Reward fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    DocumentMap forRequest() const;
    Reward copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return id_; }
    qint64 gems() const { return gems_; }
    const QString& name() const { return name_; }
    qint64 tokens() const { return tokens_; }
    const QString& localizedName() const { return localizedName_; }
    QString displayName() const;

    QString toString() const;
    // By id only, whatever the amounts.
    bool operator==(const Reward& other) const { return id_ == other.id_; }

private:
    std::optional<QString> id_;
    qint64 gems_;
    QString name_;
    qint64 tokens_;
    QString localizedName_;
};

// Value streams compare rewards by every field, so new amounts are delivered.
bool streamEquals(const Reward& a, const Reward& b);

} // namespace zentavo

// Carried in a QVariant as the reward chooser's result.
Q_DECLARE_METATYPE(zentavo::Reward)

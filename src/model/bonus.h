#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <functional>
#include <optional>

namespace zentavo {

class Activity;

// A named percentage added to an activity's reward when a parent approves it with that
// bonus ("accounts"/a/"bonuses"/id).
class Bonus {
public:
    struct Fields {
        bool automatic = true;
        QString description {};
        qint64 duration = 0;
        bool hidden = false;
        qint64 multiplierGems = 0;
        qint64 multiplierTokens = 0;
        QString name {};
        std::optional<Timestamp> startAt {};
        std::optional<QString> img {};
        QString localizedName {};
        QString localizedDescription {};

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<bool> automatic {};
        // Own texts: trimmed, "" when equal to the localised default.
        std::optional<QString> description {};
        std::optional<qint64> duration {};
        std::optional<bool> hidden {};
        std::optional<qint64> multiplierGems {};
        std::optional<qint64> multiplierTokens {};
        std::optional<QString> name {};
        std::optional<std::optional<Timestamp>> startAt {};
        // A producer of the new picture, so a copy can clear it.
        std::function<std::optional<QString>()> img {};
        std::optional<QString> localizedName {};
        std::optional<QString> localizedDescription {};
    };

    Bonus(std::optional<QString> id, Fields fields);

    // TypeError for the caller when a present flag is no flag or a number no whole number.
    static Bonus fromDocumentSnapshot(const QString& documentId, const DocumentMap& data);
    DocumentMap forRequest() const;
    Bonus copyWith(Changes changes) const;

    const std::optional<QString>& id() const { return id_; }
    const Fields& fields() const { return f_; }
    qint64 multiplierTokens() const { return f_.multiplierTokens; }
    qint64 multiplierGems() const { return f_.multiplierGems; }

    QString displayName() const;
    QString displayDescription() const;
    bool isNameOverridden() const { return !f_.name.trimmed().isEmpty(); }
    bool isDescriptionOverridden() const { return !f_.description.trimmed().isEmpty(); }
    // "x50%" without an activity; else "+" for a positive amount and its friendly text.
    QString tokensAsString(const Activity* activity) const;
    QString gemsAsString(const Activity* activity) const;

    QString toString() const;
    bool operator==(const Bonus& other) const { return id_ == other.id_ && f_ == other.f_; }

private:
    std::optional<QString> id_;
    Fields f_;
};

} // namespace zentavo

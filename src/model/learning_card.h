#pragma once

#include "foundation/loc_key.h"
#include "foundation/tuple.h"
#include "model/learning_action_enum.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace zentavo {

// A short illustrated guide for parents: a title, a picture and a few pages of text, some
// asking the parent to do something in the program. Cards follow one another through
// `nextCards`; card ids are dotted ("2.1.1.2.1").
class LearningCard {
public:
    // A page: its markdown text and, when present, the label of the button that moves on.
    using Step = Tuple<LocKey, std::optional<LocKey>>;

    // A background running from the top left corner to the bottom right one.
    struct Gradient {
        quint32 topLeft = 0;
        quint32 bottomRight = 0;

        bool operator==(const Gradient&) const = default;
    };

    struct Fields {
        QString id;
        LocKey title;
        std::optional<QString> subtitle {};
        // 0xAARRGGBB.
        quint32 color = 0;
        std::optional<Gradient> gradient {};
        // The asset name: "parent_learning_cards/<file>.svg".
        QString image {};
        QList<Step> steps {};
        std::optional<LearningActionEnum> action {};
        QStringList nextCards {};
        // When present, offered only while the account's done ids are exactly these.
        std::optional<QStringList> requiredCards {};
        bool needsReview = false;
        // The common background picture drawn mirrored at the lower left.
        bool mirrored = false;
    };

    explicit LearningCard(Fields fields);

    const QString& id() const { return fields_.id; }
    const LocKey& title() const { return fields_.title; }
    const std::optional<QString>& subtitle() const { return fields_.subtitle; }
    quint32 color() const { return fields_.color; }
    const std::optional<Gradient>& gradient() const { return fields_.gradient; }
    const QString& image() const { return fields_.image; }
    const QList<Step>& steps() const { return fields_.steps; }
    const std::optional<LearningActionEnum>& action() const { return fields_.action; }
    const QStringList& nextCards() const { return fields_.nextCards; }
    const std::optional<QStringList>& requiredCards() const { return fields_.requiredCards; }
    bool needsReview() const { return fields_.needsReview; }
    bool mirrored() const { return fields_.mirrored; }

    // Every field, texts by their page and key.
    bool operator==(const LearningCard& other) const;

private:
    Fields fields_;
};

} // namespace zentavo

#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

class InkWellT;

// A section card that opens an editor: an icon tile (the icon in white on `iconColor`, else
// `fallbackIconColor`, else 0xFF3DACF2), the given lines in a column, and a forward chevron
// only when it can be tapped. Without `onTap` it ignores taps. The footer follows below the
// card, 16 px in.
class StyledSectionButton : public QWidget {
    Q_OBJECT

public:
    // The card's box when not the default white one with a grey border and radius 16.
    struct Decoration {
        QColor fill = Qt::white;
        std::optional<QColor> border {};
        double radius = 16;
    };

    struct Params {
        std::optional<QString> id {};
        // A Material glyph, drawn 20 px in white.
        std::optional<qint64> icon {};
        // Replaces `icon`; taken over.
        QWidget* iconWidget = nullptr;
        std::optional<QColor> iconColor {};
        std::optional<QColor> fallbackIconColor {};
        // Taken over.
        QList<QWidget*> children {};
        // Taken over.
        QWidget* footer = nullptr;
        std::function<void()> onTap {};
        std::optional<Decoration> decoration {};
    };

    explicit StyledSectionButton(Params params, QWidget* parent = nullptr);

    QColor tileColour() const;
    // The chevron, shown only with an action.
    QWidget* chevron() const { return chevron_; }
    InkWellT* card() const { return card_; }

Q_SIGNALS:
    // A tap ran `onTap`.
    void tapped();

private:
    Params params_;
    QWidget* chevron_ = nullptr;
    InkWellT* card_ = nullptr;
};

} // namespace zentavo

#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

namespace zentavo {

// The one form of the attention column's small cards (device warnings, the missing PIN, the
// approval summaries): a white rounded box with a soft shadow and a thin border in the card's
// colour, its icon, a dark bold title carrying the card's test id and an action line in the
// colour. The whole card is clickable, with a tint of the colour under the pointer. It sits 24
// from the column's sides and 8 above the next card.
class AttentionCard : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QColor colour {};
        QIcon icon {};
        QString title {};
        QString titleId {};
        QString action {};
        // The action line is cut with an ellipsis instead of wrapping.
        bool elideAction = false;
        std::function<void()> onTap {};
    };

    explicit AttentionCard(Params params, QWidget* parent = nullptr);

    QString title() const;
    QString action() const;
    // What a click does, as a person's click would.
    void tap();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    Params params_;
    QLabel* title_ = nullptr;
    QLabel* action_ = nullptr;
};

} // namespace zentavo

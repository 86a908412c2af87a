#pragma once

#include <QWidget>

namespace zentavo {

// A horizontal line 1 px high across its width in the kit's border colour, between the parts
// of a card. Painted, so no style sheet reaches the card around it.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zentavo

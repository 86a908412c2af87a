#pragma once

#include "widgets/theme/kit_palette.h"

#include <QWidget>

namespace zentavo {

// A horizontal line 1 px high across its width, between the parts of a card or of a dialog.
// Painted, so no style sheet reaches the card around it. It spans what its column gives and
// asks for no more width, so a column holding one does not start to grow.
class Divider : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QRgb colour = KitPalette::border;
        // Blank pixels above and below the line; 1 gives the 3 px band with the line in its
        // middle that a framed line takes in a column.
        int margin = 0;
    };

    explicit Divider(QWidget* parent = nullptr);
    explicit Divider(const Params& params, QWidget* parent = nullptr);

    QColor colour() const { return KitPalette::color(params_.colour); }
    int margin() const { return params_.margin; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
};

} // namespace zentavo

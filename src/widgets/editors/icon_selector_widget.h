#pragma once

#include "widgets/editors/icon_selector_overlay.h"

#include <QWidget>

namespace zentavo {

// A mode's (or an app category's) symbol, chosen by a parent: POPUP shows the symbol at
// 100 px with an edit badge that opens the selector in a sheet (reported once, on Apply, the
// sheet closing only when the caller's change succeeded); INLINE is the selector itself,
// reporting every tap with the colour and icon chosen so far.
class IconSelectorWidget : public QWidget {
    Q_OBJECT

public:
    using Params = IconSelectorOverlay::Params;

    explicit IconSelectorWidget(Params params, QWidget* parent = nullptr);

    IconSelectorOverlay* inlineSelector() const { return selector_; }
    QRectF badgeRect() const;
    // POPUP: opens the selector in its sheet.
    void openSelector();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF circleRect() const;

    Params params_;
    IconSelectorOverlay* selector_ = nullptr;
};

} // namespace zentavo

#pragma once

#include "foundation/timer_handle.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace zentavo {

class InkWellT;

// A block collapsed to 34 px, fading towards its bottom, with a "more" link when its content
// is more than 5 px taller; "less" collapses it again. The overflow check runs at once and
// then every second until the content overflows.
class CollapseWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int collapsedHeight = 34;

    // Takes ownership of `content`.
    explicit CollapseWidget(QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    bool isOverflowing() const { return overflow_; }
    QString linkText() const;
    InkWellT* link() const { return link_; }
    bool isFading() const { return overflow_ && !expanded_; }

    // Wraps `view` in a CollapseWidget.
    static CollapseWidget* wrapCollapsable(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
    void checkChildHeight();
    void onMoreLess();
    void rerender();

    class FadeOverlay;

    QWidget* content_;
    QScrollArea* box_;
    QLabel* linkLabel_;
    InkWellT* link_;
    bool expanded_ = false;
    bool overflow_ = false;
    FadeOverlay* fade_ = nullptr;
    TimerHandle check_;
};

} // namespace zentavo

#pragma once

#include "model/device_usage_type.h"
#include "widgets/theme/kit_animation.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace zentavo {

class UsageTypeCard;
class ZtIconButton;

// The three usage kinds of a PC as cards side by side, one page at a time (each page 0.75 of
// the width, the neighbours peeking in and fading out at the edges). Pages change by dragging
// (clamped at both ends) or by the two chevrons, and every page change is reported. A tap on
// the card in view reports it too (the first card is in view before anything was chosen), and
// a tap on a neighbour peeking in moves to it.
class UsageTypeCarousel : public QWidget {
    Q_OBJECT

public:
    static constexpr double viewportFraction = 0.75;
    static constexpr qint64 animationMs = 300;
    static constexpr int cardHeight = 236;

    explicit UsageTypeCarousel(QWidget* parent = nullptr);

    // The kinds in page order.
    static const QList<DeviceUsageType>& pageTypes();

    int page() const { return page_; }
    // Moves to the page, animated; a page change is reported once the move ends.
    void animateToPage(int page);
    // Which card looks chosen; none while nothing is.
    void setChosen(std::optional<DeviceUsageType> type);
    ZtIconButton* previousButton() const { return previous_; }
    ZtIconButton* nextButton() const { return next_; }
    UsageTypeCard* card(int page) const { return cards_.value(page); }

Q_SIGNALS:
    void pageChanged(int page);
    // The card in view was tapped.
    void cardTapped(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeCards();
    void settle(int page);
    void tapAt(double x);
    double pageWidth() const;

    QList<UsageTypeCard*> cards_;
    QWidget* fade_ = nullptr;
    ZtIconButton* previous_ = nullptr;
    ZtIconButton* next_ = nullptr;
    int page_ = 0;
    double offset_ = 0;
    double animationFrom_ = 0;
    int animationTo_ = 0;
    std::optional<double> dragStartX_;
    double pressX_ = 0;
    double dragStartOffset_ = 0;
    KitAnimation animation_;
};

} // namespace zentavo

#include "ui/setup_device/usage_type_carousel.h"

#include "ui/setup_device/usage_type_card.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/gradient_background.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {

constexpr int chevronSize = 34;
constexpr int cardGap = 8;
constexpr double edgeFraction = 0.1;
// A drag of this share of a page moves to the neighbour.
constexpr double dragThreshold = 0.18;
// A press that moved less than this many pixels before its release is a tap.
constexpr double tapSlop = 6;

// The outer tenth on each side fades into the background behind the carousel.
class EdgeFade : public QWidget {
public:
    explicit EdgeFade(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int edge = static_cast<int>(width() * edgeFraction);
        if (edge <= 0 || height() <= 0)
            return;
        QImage strip(edge, height(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter fill(&strip);
            QLinearGradient behind(0, 0, 0, height());
            behind.setColorAt(0, GradientBackground::colourBehind(this, 0));
            behind.setColorAt(1, GradientBackground::colourBehind(this, height()));
            fill.fillRect(strip.rect(), behind);
            fill.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fading(0, 0, edge, 0);
            fading.setColorAt(0, QColor(0, 0, 0, 255));
            fading.setColorAt(1, QColor(0, 0, 0, 0));
            fill.fillRect(strip.rect(), fading);
        }
        QPainter p(this);
        p.drawImage(0, 0, strip);
        p.drawImage(width() - edge, 0, strip.mirrored(true, false));
    }
};

} // namespace

const QList<DeviceUsageType>& UsageTypeCarousel::pageTypes()
{
    static const QList<DeviceUsageType> types { DeviceUsageType::ONLY_PARENT, DeviceUsageType::ONLY_CHILD,
        DeviceUsageType::MIXED };
    return types;
}

UsageTypeCarousel::UsageTypeCarousel(QWidget* parent)
    : QWidget(parent)
    , animation_(
          this, animationMs,
          [this](double t) {
              offset_ = animationFrom_ + (animationTo_ - animationFrom_) * Easing::easeInOut(t);
              placeCards();
          },
          [this] { settle(animationTo_); })
{
    setObjectName(QStringLiteral("usage_type_carousel"));
    setFixedHeight(cardHeight);
    setCursor(Qt::OpenHandCursor);
    for (DeviceUsageType type : pageTypes())
        cards_.append(new UsageTypeCard(type, this));
    fade_ = new EdgeFade(this);
    const QColor ink = baseTheme().colorScheme().onPrimary;
    previous_ = new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::ChevronLeft, ink, chevronSize),
        .onPressed = [this] { animateToPage(page_ - 1); },
        .iconSize = chevronSize,
        .id = QStringLiteral("tid_usage_previous"),
    });
    previous_->setParent(this);
    next_ = new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::ChevronRight, ink, chevronSize),
        .onPressed = [this] { animateToPage(page_ + 1); },
        .iconSize = chevronSize,
        .id = QStringLiteral("tid_usage_next"),
    });
    next_->setParent(this);
    setChosen(std::nullopt);
}

double UsageTypeCarousel::pageWidth() const
{
    return width() * viewportFraction;
}

void UsageTypeCarousel::resizeEvent(QResizeEvent*)
{
    fade_->setGeometry(rect());
    placeCards();
}

void UsageTypeCarousel::placeCards()
{
    const double page = pageWidth();
    for (int i = 0; i < cards_.size(); ++i) {
        const double centre = width() / 2.0 + (i - offset_) * page;
        cards_.at(i)->setGeometry(static_cast<int>(std::lround(centre - page / 2 + cardGap)), 0,
            static_cast<int>(page) - 2 * cardGap, height());
    }
    fade_->raise();
    const int y = (height() - chevronSize) / 2;
    previous_->setGeometry(0, y, chevronSize + 8, chevronSize + 8);
    next_->setGeometry(width() - chevronSize - 8, y, chevronSize + 8, chevronSize + 8);
    previous_->raise();
    next_->raise();
}

void UsageTypeCarousel::setChosen(std::optional<DeviceUsageType> type)
{
    const int chosen = type ? static_cast<int>(pageTypes().indexOf(*type)) : -1;
    for (int i = 0; i < cards_.size(); ++i) {
        UsageTypeCard::Look look = UsageTypeCard::Look::open;
        if (chosen >= 0)
            look = i == chosen ? UsageTypeCard::Look::chosen : UsageTypeCard::Look::passedOver;
        cards_.at(i)->setLook(look);
    }
    const Theme theme = baseTheme();
    const QColor ink = theme.colorScheme().onPrimary;
    const QColor inactive = theme.accents().inactive;
    // The chevron towards an end that is reached is greyed.
    const int shown = type ? chosen : page_;
    previous_->setIcon(KitIcons::icon(KitIcons::Kind::ChevronLeft, shown == 0 ? inactive : ink, chevronSize));
    next_->setIcon(KitIcons::icon(
        KitIcons::Kind::ChevronRight, shown == cards_.size() - 1 ? inactive : ink, chevronSize));
}

void UsageTypeCarousel::animateToPage(int page)
{
    if (page < 0 || page >= cards_.size())
        return;
    animation_.stop();
    animationFrom_ = offset_;
    animationTo_ = page;
    animation_.start();
}

void UsageTypeCarousel::settle(int page)
{
    offset_ = page;
    placeCards();
    if (page == page_)
        return;
    page_ = page;
    Q_EMIT pageChanged(page);
}

void UsageTypeCarousel::tapAt(double x)
{
    // Back to the page it rests on, should the press have nudged it.
    offset_ = page_;
    placeCards();
    for (int i = 0; i < cards_.size(); ++i) {
        const QRect card = cards_.at(i)->geometry();
        if (x < card.left() || x > card.right())
            continue;
        if (i == page_)
            Q_EMIT cardTapped(i);
        else
            animateToPage(i);
        return;
    }
}

void UsageTypeCarousel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    animation_.stop();
    dragStartX_ = event->position().x();
    pressX_ = event->position().x();
    dragStartOffset_ = offset_;
    setCursor(Qt::ClosedHandCursor);
}

void UsageTypeCarousel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragStartX_ || pageWidth() <= 0)
        return;
    const double moved = (event->position().x() - *dragStartX_) / pageWidth();
    offset_ = std::clamp(dragStartOffset_ - moved, 0.0, double(cards_.size() - 1));
    placeCards();
}

void UsageTypeCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragStartX_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragStartX_.reset();
    setCursor(Qt::OpenHandCursor);
    if (std::abs(event->position().x() - pressX_) < tapSlop) {
        tapAt(event->position().x());
        return;
    }
    const double moved = offset_ - dragStartOffset_;
    int target = static_cast<int>(std::lround(offset_));
    if (std::abs(moved) >= dragThreshold && target == static_cast<int>(std::lround(dragStartOffset_)))
        target += moved > 0 ? 1 : -1;
    animateToPage(std::clamp(target, 0, static_cast<int>(cards_.size()) - 1));
}

} // namespace zentavo

#include "moc_usage_type_carousel.cpp"

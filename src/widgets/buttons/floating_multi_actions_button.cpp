/*
 * Lays a widget over its parent that holds the floating buttons, and keeps their geometry, opacity
 * and input mask in step with one animation value. The constructor builds either a button that
 * runs its action directly, or an open button, a close button and one pill per action. toggle()
 * and closeAtOnce() change the open state and the animation, and relayout() turns both into
 * positions, visibility and the mask. relayout() runs on animation ticks, on resize and after a
 * state change, so new state must be set before it is called.
 */
#include "widgets/buttons/floating_multi_actions_button.h"

#include "foundation/loc_key.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace zentavo {

namespace {
constexpr int buttonSize = 56;
constexpr int margin = 16;
// Distance between neighbouring pills once the list is fully open.
constexpr int step = 64;
constexpr int pillRadius = 18;
// Ties the height published to pages to the real geometry: 16 + 56 = 72. Changing the margin or
// the button size alone stops the build.
static_assert(margin + buttonSize == FloatingMultiActionsButton::reservedHeight);
const QColor pink = QColor::fromRgba(0xFFE91C63);

// Slow start, quick middle and long settle, as a cubic Bezier from (0, 0) to (1, 1). The curve is
// built on first use and then shared by every instance.
const QEasingCurve& fastOutSlowIn()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}
} // namespace

FloatingMultiActionsButton::FloatingMultiActionsButton(
    QList<ActionData> actions, QWidget* companion, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
    , companion_(companion)
    , animation_(this, animationMs, [this](double t) {
        // Opening eases along the Bezier; closing runs 1 - OutQuad(t), which drops fastest at the
        // start. At t = 0.5 a closing list is at 1 - 0.75 = 0.25.
        progress_ = forward_ ? fastOutSlowIn().valueForProgress(t)
                             : 1.0 - QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
        relayout();
    })
{
    setObjectName(QStringLiteral("floating_multi_actions"));
    // Becoming a direct child also puts the companion into the mask that relayout() builds,
    // without which it would take no clicks while the list is closed.
    if (companion_)
        companion_->setParent(this);
    // With one action there is no list, so close_ stays null and items_ empty. With no actions
    // main_ stays null as well, which is why relayout() checks both pointers.
    if (actions_.size() == 1) {
        const ActionData action = actions_.first();
        main_ = roundButton(action.icon, action.id);
        connect(main_, &QToolButton::clicked, this, [action] {
            if (action.onTap)
                action.onTap();
        });
    } else if (actions_.size() >= 2) {
        close_ = roundButton(
            KitIcons::icon(KitIcons::Kind::Close, Qt::white), QStringLiteral("floating_action_close"));
        connect(close_, &QToolButton::clicked, this, &FloatingMultiActionsButton::toggle);
        for (const ActionData& action : actions_) {
            // A pill the kit paints: the action's ground, a thin dark border, its icon and label.
            QColor edge = action.foreground;
            edge.setAlphaF(0.24);
            auto* pill = new RoundedBox(action.background, edge, pillRadius);
            pill->setObjectName(QStringLiteral("floating_action_pill"));
            auto* row = new QHBoxLayout(pill);
            row->setContentsMargins(12, 6, 14, 6);
            auto* icon = new PlainLabel;
            icon->setObjectName(QStringLiteral("floating_action_icon"));
            icon->setPixmap(action.icon.pixmap(20, 20));
            row->addWidget(icon);
            auto* label = new PlainLabel(action.label);
            KitTextStyle::boldFace(14, action.foreground).applyTo(label);
            row->addWidget(label);
            // The closure holds its own copy of the function instead of the loop's reference.
            const std::function<void()> run = action.onTap;
            auto* item = new InkWellT(
                pill,
                [this, run] {
                    // A dialog the action opens takes a picture of the window below it: the
                    // list is gone from it, not caught half way through closing.
                    closeAtOnce();
                    if (run)
                        run();
                },
                action.id, this);
            item->setBorderRadius(pillRadius);
            item->setCursor(Qt::PointingHandCursor);
            // relayout() casts each item's graphics effect to this type without a check, so
            // whatever is added to items_ must carry one.
            item->setGraphicsEffect(new QGraphicsOpacityEffect(item));
            items_.append(item);
        }
        main_ = roundButton(
            KitIcons::icon(KitIcons::Kind::More, Qt::white), QStringLiteral("floating_action_button"));
        main_->setAccessibleName(LocKey(QStringLiteral("global"), QStringLiteral("more_actions")).text());
        connect(main_, &QToolButton::clicked, this, &FloatingMultiActionsButton::toggle);
    }
    // Puts everything in its closed state, with progress_ at 0 and the pills hidden, before the
    // first resize arrives.
    relayout();
}

QToolButton* FloatingMultiActionsButton::roundButton(const QIcon& icon, const QString& id)
{
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(buttonSize, buttonSize);
    button->setCursor(Qt::PointingHandCursor);
    // A radius of half the side, 56 / 2 = 28, turns the square button into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(pink.name())
                              .arg(buttonSize / 2));
    TestableWrapper::wrapTestable(button, id);
    return button;
}

void FloatingMultiActionsButton::toggle()
{
    open_ = !open_;
    // Set before the animation starts, because its callback picks the easing curve by this flag.
    forward_ = open_;
    animation_.start();
    // Called after start(), so that a closing list is still counted as shown through the running
    // animation although open_ is already false.
    relayout();
    // Open, the list takes the keyboard for its Escape.
    if (open_)
        setFocus(Qt::PopupFocusReason);
}

void FloatingMultiActionsButton::closeAtOnce()
{
    open_ = false;
    forward_ = false;
    // relayout() shows the list while the animation runs, so it has to be stopped first for the
    // pills to be hidden by the time this returns.
    animation_.stop();
    progress_ = 0;
    relayout();
}

void FloatingMultiActionsButton::relayout()
{
    // A closing list has open_ false but stays visible while it slides down and fades.
    const bool listShown = open_ || animation_.isRunning();
    // Top left of the round buttons. In a 400 x 600 area it is (400 - 16 - 56, 600 - 16 - 56) =
    // (328, 528).
    const QPoint corner(width() - margin - buttonSize, height() - margin - buttonSize);
    if (companion_) {
        companion_->adjustSize();
        companion_->move(30, height() - margin - companion_->height());
        // Follows open_ and not listShown: the companion goes as soon as opening starts and is
        // back as soon as closing starts.
        companion_->setVisible(!open_);
    }
    if (close_) {
        close_->move(corner);
        close_->setVisible(listShown);
    }
    for (int i = 0; i < items_.size(); ++i) {
        InkWellT* item = items_.at(i);
        item->adjustSize();
        // Each pill rises in proportion to its place in the list, so they fan out from one spot.
        // At progress 0 all are at 4; at 1 the first is at 4 + 64 = 68 and the second at 4 + 128 =
        // 132.
        const int rise = static_cast<int>(4 + progress_ * step * (i + 1));
        // Right edges line up 16 + 4 = 20 px from the side whatever the label's length, and each
        // pill is centred on the main button's middle before it is raised.
        item->move(width() - margin - 4 - item->width(),
            height() - margin - buttonSize / 2 - item->height() / 2 - rise);
        static_cast<QGraphicsOpacityEffect*>(item->graphicsEffect())->setOpacity(progress_);
        item->setVisible(listShown);
        item->raise();
    }
    if (main_) {
        main_->move(corner);
        // The open button gives way to the close button while the list is open.
        main_->setVisible(!(close_ && open_));
        main_->raise();
    }
    if (open_) {
        // The backdrop is part of it while open: the whole of it takes input (and is drawn),
        // also inside a page frame that passes clicks through where no control is.
        setMask(QRegion(rect()));
    } else {
        // Closed, only the visible direct children belong to the widget's shape, so clicks between
        // them reach the page below. isVisibleTo() asks about visibility relative to this widget,
        // so the children count even while the overlay itself is not on screen yet.
        QRegion region;
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(this))
                region += child->geometry();
        }
        // A null region would mean no mask at all and let the overlay take clicks over the whole
        // page, so a single pixel stands in when no child is visible.
        setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
    }
    update();
}

void FloatingMultiActionsButton::resizeEvent(QResizeEvent*)
{
    relayout();
}

void FloatingMultiActionsButton::paintEvent(QPaintEvent*)
{
    if (!open_ && !animation_.isRunning())
        return;
    QPainter painter(this);
    // The backdrop darkens with the list, up to 80 % black at progress 1.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(0.8 * progress_)));
}

void FloatingMultiActionsButton::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted so that it closes just the list and does not travel on to a parent such
    // as a dialog. Other keys, and Escape while closed, take the normal route.
    if (open_ && event->key() == Qt::Key_Escape) {
        event->accept();
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloatingMultiActionsButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the backdrop lies here: a tap on it closes the list without running anything.
    event->accept();
    if (open_)
        toggle();
}

} // namespace zentavo

#include "moc_floating_multi_actions_button.cpp"

/*
 * Draws a wheel of labels that the user drags, flings, turns or clicks, and reports the value
 * chosen. offset_ is the wheel's true position; the list's scroll bar follows it through
 * showOffset. Input on the list's viewport arrives at eventFilter and moves the wheel through
 * setOffset, directly or by an animation, and offsetChanged then reports the middle value and
 * schedules a re-centring. After construction valueIndex_ changes only through setValueIndex, so
 * the owner must pass a reported value back, or the wheel returns to the old one.
 */
#include "widgets/fields/value_picker.h"

#include "foundation/clock_source.h"
#include "widgets/fields/value_picker_model.h"
#include "widgets/theme/theme.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace value_picker_detail {
// Moves shorter than this between press and release are taps.
constexpr double wheelTapSlop = 4;
// A release slower than this (pixels per millisecond) is not a fling.
constexpr double wheelFlingThreshold = 0.05;
// The glide distance is speed times this: 0.4 pixels per millisecond gives 60 pixels.
constexpr double wheelFlingGlideMs = 150;
} // namespace value_picker_detail

using namespace value_picker_detail;

// The list view of the rows; after each layout it shows the wheel's offset again, since the
// view's own range is only known then.
class ValuePickerBase::ListView : public QListView {
public:
    explicit ListView(ValuePickerBase* wheel)
        : QListView(wheel)
        , wheel_(wheel)
    {
    }

protected:
    void updateGeometries() override
    {
        // The base call sets the scroll bar's range; an offset shown before it would be cut to the
        // old range.
        QListView::updateGeometries();
        wheel_->showOffset();
    }

private:
    ValuePickerBase* wheel_;
};

// Paints a row's label centred: the current value in the selected style, others in the
// theme's medium body style; blank rows stay empty.
class ValuePickerBase::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(ValuePickerBase* wheel)
        : QStyledItemDelegate(wheel)
        , wheel_(wheel)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString label = index.data().toString();
        if (label.isEmpty())
            return;
        // valueIndex_ counts values, not rows, so the row is translated before comparing.
        const bool current = wheel_->model_->valueAt(index.row()) == wheel_->valueIndex_;
        const KitTextStyle style = current ? wheel_->look_.selectedTextStyle : bodyMedium();
        painter->save();
        painter->setFont(style.font());
        painter->setPen(style.color);
        painter->drawText(option.rect.adjusted(8, 0, -8, 0), Qt::AlignCenter,
            QFontMetrics(style.font()).elidedText(label, Qt::ElideRight, option.rect.width() - 16));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height must equal itemHeight, as the offset arithmetic takes one row for one value's
        // step.
        return QSize(option.rect.width(), itemHeight);
    }

    static KitTextStyle bodyMedium()
    {
        const Theme::TextStyle role = baseTheme().textStyle(Theme::TextRole::bodyMedium);
        return KitTextStyle::regular(role.pixelSize, KitPalette::color(KitPalette::darkText));
    }

private:
    ValuePickerBase* wheel_;
};

// The band over the middle row; it takes no pointer input.
class ValuePickerBase::Band : public QWidget {
public:
    Band(ValuePickerBase* wheel, std::optional<CustomInputBorder> decoration)
        : QWidget(wheel)
        , decoration_(std::move(decoration))
    {
        setObjectName(QStringLiteral("value_picker_band"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!decoration_)
            return;
        QPainter painter(this);
        decoration_->paint(painter, QRectF(rect()));
    }

private:
    std::optional<CustomInputBorder> decoration_;
};

ValuePickerBase::ValuePickerBase(
    QStringList labels, int valueIndex, Look look, std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent)
    , model_(new ValuePickerModel(std::move(labels), this))
    , list_(new ListView(this))
    , look_(std::move(look))
    , onChanged_(std::move(onChanged))
    , valueIndex_(valueIndex)
    , animation_(this, recentreDurationMs, [this](double t) {
        setOffset(animationFrom_ + (animationTo_ - animationFrom_) * Easing::easeOut(t));
        // Cleared after the last step's setOffset, so that step is not reported either.
        if (t >= 1.0)
            recentring_ = false;
    })
{
    setObjectName(QStringLiteral("value_picker"));
    const int height = itemHeight * visibleItemCount;
    setFixedHeight(height);
    list_->setObjectName(QStringLiteral("value_picker_list"));
    list_->setModel(model_);
    list_->setItemDelegate(new Delegate(this));
    list_->setUniformItemSizes(true);
    // The offset is in pixels, so the scroll bar must count pixels rather than rows.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSpacing(0);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
    band_ = new Band(this, look_.selectionDecoration);
    // Set directly, so starting up reports nothing and starts no timer. Value 3 starts at 150, -1
    // starts at 0, and an index past the end is clamped to the last value.
    offset_ = std::max(0, valueIndex_) * static_cast<double>(itemHeight);
    offset_ = std::clamp(offset_, 0.0, maxOffset());
}

ValuePickerBase::~ValuePickerBase() = default;

int ValuePickerBase::middleIndex(double offset, int count)
{
    if (count <= 0)
        return -1;
    // Rounds to the nearest row: 130 / 50 is 2.6 and gives 3, while 120 gives 2.
    const int index = static_cast<int>(std::lround(offset / itemHeight));
    return std::clamp(index, 0, count - 1);
}

int ValuePickerBase::count() const
{
    return model_->valueCount();
}

QListView* ValuePickerBase::listView() const
{
    return list_;
}

double ValuePickerBase::maxOffset() const
{
    // Ten values end at 450, where the last one stands in the middle; with one value or none there
    // is no room to move.
    return std::max(0, count() - 1) * static_cast<double>(itemHeight);
}

bool ValuePickerBase::isScrolling() const
{
    return dragging_ || animation_.isRunning();
}

void ValuePickerBase::setValueIndex(int index)
{
    if (index == valueIndex_)
        return;
    valueIndex_ = index;
    list_->viewport()->update();
    attemptRecentre();
}

void ValuePickerBase::setOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxOffset());
    // An unchanged offset, as when a drag goes on past an end, reports nothing and leaves the
    // timer alone.
    if (clamped == offset_)
        return;
    // Updated before the owner is told: the owner may call setValueIndex from the callback, and
    // the re-centring tried there must compare with the new offset.
    offset_ = clamped;
    showOffset();
    offsetChanged();
}

void ValuePickerBase::offsetChanged()
{
    const int middle = middleIndex(offset_, count());
    // Re-centring moves to the value itself: the rows it passes on the way are not choices.
    if (middle >= 0 && middle != valueIndex_ && onChanged_ && !recentring_)
        onChanged_(middle);
    // The wheel may rest between rows: at 130 value 3 is in the middle, and the attempt moves on
    // to 150 if the owner took it, or back to the old value if not.
    recentreTimer_ = ClockSource::singleShot(recentreDelayMs, this, [this] { attemptRecentre(); });
}

void ValuePickerBase::attemptRecentre()
{
    if (isScrolling())
        return;
    // Aims at the owner's value, not at the nearest row; less than half a pixel off counts as
    // centred.
    const double target = std::max(0, valueIndex_) * static_cast<double>(itemHeight);
    if (std::abs(target - offset_) < 0.5)
        return;
    animateTo(target, true);
}

void ValuePickerBase::animateTo(double target, bool recentring)
{
    recentring_ = recentring;
    animationFrom_ = offset_;
    // A fling may aim past the ends: from 400 with 120 to go, a wheel of ten values stops at 450.
    animationTo_ = std::clamp(target, 0.0, maxOffset());
    animation_.start();
}

void ValuePickerBase::stopAnimation()
{
    animation_.stop();
    // A user who takes over during a re-centring makes real choices again, so reporting must be
    // switched back on.
    recentring_ = false;
}

void ValuePickerBase::showOffset()
{
    list_->verticalScrollBar()->setValue(qRound(offset_));
}

void ValuePickerBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    list_->setGeometry(rect());
    band_->setGeometry(0, (height() - itemHeight) / 2, width(), itemHeight);
    showOffset();
}

QRect ValuePickerBase::rowRect(int row) const
{
    const QRect inView = list_->visualRect(model_->index(row, 0));
    return QRect(list_->viewport()->mapTo(this, inView.topLeft()), inView.size());
}

int ValuePickerBase::rowAt(const QPoint& point) const
{
    const QModelIndex index = list_->indexAt(list_->viewport()->mapFrom(this, point));
    return index.isValid() ? index.row() : -1;
}

bool ValuePickerBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A running animation must stop first, or its next step would overwrite the offset set
        // here.
        stopAnimation();
        // Counting from the nearest row makes a turn between rows land on a row: from 130, nearest
        // 3, one turn down goes to 200.
        const int nearest = middleIndex(offset_, count());
        // Turning the wheel towards the user scrolls down, to the next value.
        const int next = wheel->angleDelta().y() < 0 ? nearest + 1 : nearest - 1;
        setOffset(std::clamp(next, 0, std::max(0, count() - 1)) * static_cast<double>(itemHeight));
        return true;
    }
    return handleMouse(event) || QWidget::eventFilter(watched, event);
}

// Follows one left-button gesture: the press sets pressed_, moving beyond the tap slop sets
// dragging_, and the release ends both. Returning true keeps the event from the list.
bool ValuePickerBase::handleMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        stopAnimation();
        pressed_ = true;
        dragging_ = false;
        pressY_ = lastY_ = mouse->position().y();
        pressOffset_ = offset_;
        lastMoveMs_ = mouse->timestamp();
        velocity_ = 0;
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const double y = mouse->position().y();
        if (!pressed_) {
            const int value = model_->valueAt(list_->indexAt(mouse->position().toPoint()).row());
            list_->viewport()->setCursor(
                value >= 0 && value != valueIndex_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
            return false;
        }
        // Once a drag has begun, coming back within the slop does not make it a tap again.
        if (!dragging_ && std::abs(y - pressY_) > wheelTapSlop)
            dragging_ = true;
        if (dragging_) {
            // Two events can carry the same timestamp, and counting at least 1 ms avoids a
            // division by zero. Moving up 10 pixels in 20 ms gives 0.5.
            const qint64 elapsed = std::max<qint64>(1, static_cast<qint64>(mouse->timestamp()) - lastMoveMs_);
            velocity_ = (lastY_ - y) / static_cast<double>(elapsed);
            lastY_ = y;
            lastMoveMs_ = mouse->timestamp();
            // Measured from the press rather than the last move, so clamping errors do not add up:
            // pressed at 200 with offset 100, a move to 170 gives 130.
            setOffset(pressOffset_ - (y - pressY_));
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_)
            return true;
        pressed_ = false;
        if (!dragging_) {
            const int value = model_->valueAt(list_->indexAt(mouse->position().toPoint()).row());
            // A tap only reports; the wheel moves when the owner passes the value back through
            // setValueIndex.
            if (value >= 0 && value != valueIndex_ && onChanged_)
                onChanged_(value);
            return true;
        }
        const double y = mouse->position().y();
        if (y != lastY_) {
            const qint64 elapsed = std::max<qint64>(1, static_cast<qint64>(mouse->timestamp()) - lastMoveMs_);
            velocity_ = (lastY_ - y) / static_cast<double>(elapsed);
            setOffset(pressOffset_ - (y - pressY_));
        } else {
            velocity_ = 0;
        }
        // Cleared before re-centring is tried, because attemptRecentre gives up while it is set.
        dragging_ = false;
        if (std::abs(velocity_) < wheelFlingThreshold) {
            // Let go without a fling: re-centre at once, after this event.
            QMetaObject::invokeMethod(
                this, [this] { attemptRecentre(); }, Qt::QueuedConnection);
            return true;
        }
        // A fling glides on for as far as the release speed carries it in 150 ms.
        animateTo(offset_ + velocity_ * wheelFlingGlideMs, false);
        return true;
    }
    // Qt sends this in place of the second press; pressed_ stays false, so the release after it
    // reports nothing.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace zentavo

#include "moc_value_picker.cpp"

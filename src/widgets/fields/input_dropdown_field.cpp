#include "widgets/fields/input_dropdown_field.h"

#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zentavo {

namespace input_dropdown_detail {
constexpr double dropdownOutlineRadius = 12;
constexpr int dropdownArrowSize = 24;
constexpr double dropdownPopupRadius = 16;
// Between a row's text and the list's sides.
constexpr int dropdownRowInset = 12;

KitTextStyle dropdownLabelStyle()
{
    return KitTextStyle::regular(16, KitPalette::label());
}

// A built row drawn at `at`. It is rendered into a picture of its own first: rendered straight
// into the painter of a widget that is being painted, it lands where the window's origin is
// (under the header) instead of in the row, so the chosen row stayed blank.
void paintBuiltRow(QPainter& painter, QWidget* built, const QRect& row)
{
    built->resize(row.size());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QPixmap picture(row.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    built->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.drawPixmap(row.topLeft(), picture);
}
} // namespace input_dropdown_detail

using namespace input_dropdown_detail;

// The dropdown button: draws the chosen row (text or built row) and the arrow, nothing else.
class InputDropdownFieldBase::Combo : public QComboBox {
public:
    explicit Combo(InputDropdownFieldBase* field, QWidget* parent)
        : QComboBox(parent)
        , field_(field)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect row = rect().adjusted(0, 0, -dropdownArrowSize, 0);
        const int current = field_->current_;
        if (current >= 0) {
            if (field_->rows_.builder) {
                paintBuiltRow(painter, field_->rowWidget(current), row);
            } else {
                const KitTextStyle style = dropdownLabelStyle();
                painter.setFont(style.font());
                painter.setPen(style.color);
                painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft,
                    painter.fontMetrics().elidedText(field_->rowText(current), Qt::ElideRight, row.width()));
            }
        }
        if (isEnabled()) {
            const QRect arrow(rect().right() - dropdownArrowSize + 1, (height() - dropdownArrowSize) / 2,
                dropdownArrowSize, dropdownArrowSize);
            painter.drawPixmap(
                arrow, AwesomeIcons::pixmap(AwesomeIcons::AngleDown, KitPalette::label(), dropdownArrowSize));
        }
    }

    // A wheel turned over the field scrolls what lies around it: choosing by the wheel would
    // change (and, in a settings form, store) the value of every field the pointer passes.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // The list opens in a window of its own: its corners are cut to the list's rounded outline,
    // so no square corner of the window's ground shows around it (window systems without a
    // compositor draw a see-through window's ground dark).
    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        if (popup == window())
            return;
        widenToTheLongestText(popup);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(popup->rect()), dropdownPopupRadius, dropdownPopupRadius);
        popup->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

private:
    // The list opens as wide as the field; a text longer than that widens it rather than
    // being cut (a language's own name in a narrow field), within the screen.
    void widenToTheLongestText(QWidget* popup) const
    {
        if (field_->rows_.builder)
            return;
        const QFontMetrics metrics(dropdownLabelStyle().font());
        int widest = 0;
        for (int i = 0; i < field_->rows_.count; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(field_->rowText(i)));
        // The list's frame and a shown scroll bar are what the popup holds beside the rows.
        const int needed = widest + 2 * dropdownRowInset + (popup->width() - view()->viewport()->width());
        if (needed <= popup->width())
            return;
        QRect shown = popup->geometry();
        shown.setWidth(needed);
        if (const QScreen* screen = popup->screen()) {
            const QRect room = screen->availableGeometry();
            if (shown.right() > room.right())
                shown.moveRight(room.right());
            shown.setLeft(std::max(shown.left(), room.left()));
        }
        popup->setGeometry(shown);
    }

    InputDropdownFieldBase* field_;
};

// The outlined box: fill and outline by the field's state; prefix, label and button inside.
class InputDropdownFieldBase::Box : public QWidget {
public:
    explicit Box(InputDropdownFieldBase* field)
        : QWidget(field)
        , field_(field)
    {
        setObjectName(QStringLiteral("dropdown_box"));
    }

    QMarginsF padding() const
    {
        return field_->look_.contentPadding.value_or(InputDropdownFieldBase::defaultContentPadding());
    }

    int floatingHeight() const
    {
        return field_->label_ ? QFontMetrics(dropdownLabelStyle().withSize(12).font()).height() : 0;
    }

    int rowHeight() const
    {
        if (field_->current_ >= 0 && field_->rows_.builder)
            return std::max(24, field_->rowWidget(field_->current_)->sizeHint().height());
        return QFontMetrics(dropdownLabelStyle().font()).height() + 4;
    }

    QSize sizeHint() const override
    {
        const QMarginsF pad = padding();
        return QSize(200, qRound(pad.top() + floatingHeight() + rowHeight() + pad.bottom()));
    }

    void place()
    {
        const QRectF inner = QRectF(rect()).marginsRemoved(padding());
        double left = inner.left();
        if (QWidget* prefix = field_->look_.prefixIcon) {
            const QSize hint = prefix->sizeHint();
            prefix->setGeometry(
                qRound(left), qRound(inner.center().y() - hint.height() / 2.0), hint.width(), hint.height());
            left += hint.width() + 8;
        }
        const int x = qRound(left);
        const int width = std::max(0, qRound(inner.right() - left));
        const int labelH = floatingHeight();
        const int rowH = rowHeight();
        field_->combo_->setGeometry(x, qRound(inner.top() + labelH), width, rowH);
        if (QLabel* label = field_->label_) {
            if (field_->isLabelFloating()) {
                label->setFont(dropdownLabelStyle().withSize(12).font());
                label->setGeometry(x, qRound(inner.top()), width, labelH);
            } else {
                // Resting inside, the label is centred in the room of label and row.
                label->setFont(dropdownLabelStyle().font());
                label->setGeometry(x, qRound(inner.top()), width - dropdownArrowSize, labelH + rowH);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        field_->currentBorder().paintFilled(painter, QRectF(rect()), field_->look_.fillColor);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    InputDropdownFieldBase* field_;
};

// Rows of the open list: the built row or the label, at the row height.
class InputDropdownFieldBase::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(InputDropdownFieldBase* field)
        : QStyledItemDelegate(field)
        , field_(field)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), field_->itemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The row under the pointer, and the one the arrow keys have reached, stand out.
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
            painter->fillRect(option.rect, KitPalette::color(KitPalette::accentBlue, 0.1));
        const QRect row = option.rect.adjusted(dropdownRowInset, 0, -dropdownRowInset, 0);
        if (field_->rows_.builder) {
            paintBuiltRow(*painter, field_->rowWidget(index.row()), row);
        } else {
            const KitTextStyle style = dropdownLabelStyle();
            painter->setFont(style.font());
            painter->setPen(style.color);
            painter->drawText(row, Qt::AlignVCenter | Qt::AlignLeft, field_->rowText(index.row()));
        }
        painter->restore();
    }

private:
    InputDropdownFieldBase* field_;
};

InputDropdownFieldBase::InputDropdownFieldBase(
    Rows rows, int valueIndex, Look look, std::function<void(int)> onChosen, QWidget* parent)
    : QWidget(parent)
    , rows_(std::move(rows))
    , look_(std::move(look))
    , onChosen_(std::move(onChosen))
    , ownerIndex_(valueIndex)
    , current_(valueIndex)
{
    builtRows_.resize(static_cast<std::size_t>(std::max(0, rows_.count)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(look_.padding);
    box_ = new Box(this);
    layout->addWidget(box_);
    if (look_.prefixIcon)
        look_.prefixIcon->setParent(box_);
    combo_ = new Combo(this, box_);
    combo_->setObjectName(QStringLiteral("dropdown_button"));
    auto* view = new QListView;
    view->setItemDelegate(new RowDelegate(this));
    view->setMouseTracking(true);
    combo_->setView(view);
    // A list of its own height (at most maxVisibleRows rows) that scrolls with the wheel and
    // follows the arrow keys, rather than a menu as tall as its rows that runs off the screen.
    combo_->setMaxVisibleItems(maxVisibleRows);
    combo_->setStyleSheet(
        QStringLiteral(
            "QComboBox { combobox-popup: 0; } "
            "QComboBox QAbstractItemView { background: %1; border: 1px solid %2; border-radius: %3px; }")
            .arg(KitPalette::color(KitPalette::white).name(), KitPalette::color(KitPalette::outline).name())
            .arg(dropdownPopupRadius));
    for (int i = 0; i < rows_.count; ++i)
        combo_->addItem(rowText(i));
    combo_->setCurrentIndex(current_);
    combo_->setEnabled(!look_.readOnly);
    combo_->setCursor(look_.readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    combo_->installEventFilter(this);
    connect(combo_, &QComboBox::activated, this, [this](int index) { choose(index); });
    if (look_.label) {
        // Read as "Age, combo box, 7": by its label, the chosen row its value (an empty list
        // had no name at all).
        combo_->setAccessibleName(*look_.label);
        label_ = new PlainLabel(*look_.label, box_);
        label_->setObjectName(QStringLiteral("dropdown_label"));
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dropdownLabelStyle().applyTo(label_);
    }
    showCurrent();
    TestableWrapper::wrapTestable(this, look_.id);
}

InputDropdownFieldBase::~InputDropdownFieldBase() = default;

QComboBox* InputDropdownFieldBase::comboBox() const
{
    return combo_;
}

QString InputDropdownFieldBase::rowText(int index) const
{
    return rows_.label && index >= 0 && index < rows_.count ? rows_.label(index) : QString();
}

QWidget* InputDropdownFieldBase::rowWidget(int index) const
{
    if (!rows_.builder || index < 0 || index >= rows_.count)
        return nullptr;
    std::unique_ptr<QWidget>& slot = builtRows_.at(static_cast<std::size_t>(index));
    if (!slot) {
        slot.reset(rows_.builder(index));
        slot->setAttribute(Qt::WA_DontShowOnScreen);
        slot->ensurePolished();
    }
    return slot.get();
}

void InputDropdownFieldBase::setValueIndex(int index)
{
    if (index == ownerIndex_)
        return;
    ownerIndex_ = index;
    current_ = index;
    showCurrent();
}

void InputDropdownFieldBase::choose(int index)
{
    if (look_.readOnly || index < 0 || index >= rows_.count)
        return;
    current_ = index;
    showCurrent();
    if (onChosen_)
        onChosen_(index);
}

void InputDropdownFieldBase::showCurrent()
{
    if (combo_->currentIndex() != current_)
        combo_->setCurrentIndex(current_);
    box_->setFixedHeight(box_->sizeHint().height());
    box_->place();
    box_->update();
    combo_->update();
}

CustomInputBorder InputDropdownFieldBase::currentBorder() const
{
    const bool focused = combo_->hasFocus() || combo_->view()->isVisible();
    if (look_.border)
        return *look_.border;
    using Side = CustomInputBorder::BorderSide;
    const QColor rest = KitPalette::color(KitPalette::outline);
    if (focused)
        return CustomInputBorder(
            Side { look_.readOnly ? rest : KitPalette::color(KitPalette::accentBlue), 1.5 },
            dropdownOutlineRadius);
    return CustomInputBorder(Side { rest, 1 }, dropdownOutlineRadius);
}

std::optional<QString> InputDropdownFieldBase::testValue() const
{
    if (current_ < 0)
        return std::nullopt;
    return rows_.findValue ? rows_.findValue(current_) : rowText(current_);
}

bool InputDropdownFieldBase::setTestValue(const QVariant& value)
{
    const QString wanted = value.toString();
    for (int i = 0; i < rows_.count; ++i) {
        const QString text = rows_.findValue ? rows_.findValue(i) : rowText(i);
        if (text == wanted) {
            choose(i);
            return !look_.readOnly;
        }
    }
    return false;
}

bool InputDropdownFieldBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        box_->update();
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_input_dropdown_field.cpp"

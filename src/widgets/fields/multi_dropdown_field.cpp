/*
 * Draws a bordered field that shows the chosen entries as chips and opens a floating list in which
 * they are ticked and unticked. A row click goes through toggle(), which proposes a new selection,
 * to report(), which cleans it, lets adjust_ change it, stores it, rebuilds chips and rows and
 * then calls onChanged_. Selections are indices into items_.labels, and entries with equal labels
 * count as one choice under the first index. popup_ is set only while the list is open, and
 * rebuildRows() does nothing without it, so open() must set it before filling the list.
 */
#include "widgets/fields/multi_dropdown_field.h"

#include "widgets/fields/custom_input_border.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"
#include "widgets/theme/kit_text_style.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace multi_dropdown_detail {
constexpr double multiOutlineRadius = 12;
constexpr int multiMaxListHeight = 320;
constexpr int multiHeaderPadding = 10;

// One row of the open list: the caller's row, ticked or unticked by a click.
class MultiDropdownListRow : public QWidget {
public:
    MultiDropdownListRow(QWidget* content, std::function<void()> onClick)
        : onClick_(std::move(onClick))
    {
        setObjectName(QStringLiteral("multi_dropdown_row"));
        // Hover tracking repaints the row when the pointer enters or leaves, which keeps the
        // underMouse() test in paintEvent() up to date.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 6, 12, 6);
        if (content) {
            // The content lets the mouse through, so a click on it reaches the row itself.
            content->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(content);
        }
        setMinimumHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(),
            underMouse() ? KitPalette::color(KitPalette::accentBlue, 0.1)
                         : KitPalette::color(KitPalette::white));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the left press is what brings the matching release to this row; other buttons
        // pass on to the parent.
        event->setAccepted(event->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Dragging off the row before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};
} // namespace multi_dropdown_detail

using namespace multi_dropdown_detail;

// The open list: a full-window floating entry that closes on a tap outside its card or on
// Escape, the card under the field.
class MultiDropdownFieldBase::Popup : public QWidget {
public:
    explicit Popup(MultiDropdownFieldBase* field)
        : field_(field)
    {
        setObjectName(QStringLiteral("multi_dropdown_popup"));
        setFocusPolicy(Qt::StrongFocus);
        card_ = new QFrame(this);
        card_->setObjectName(QStringLiteral("multi_dropdown_card"));
        card_->setStyleSheet(QStringLiteral("#multi_dropdown_card{background:white;border-radius:12px;}"));
        auto* shadow = new QGraphicsDropShadowEffect(card_);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 60));
        card_->setGraphicsEffect(shadow);
        auto* cardLayout = new QVBoxLayout(card_);
        cardLayout->setContentsMargins(0, 6, 0, 6);
        scroll_ = new QScrollArea(card_);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cardLayout->addWidget(scroll_);
    }

    // Takes over the given rows, which must be in label order, by placing them in a fresh list
    // widget. The stretch keeps a short list at the top, and place() comes last because the card's
    // height depends on the new list's size hint.
    void setRows(const QList<QWidget*>& rows)
    {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("multi_dropdown_list"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* row : rows)
            column->addWidget(row);
        column->addStretch(1);
        rows_ = rows;
        scroll_->setWidget(list);
        place();
    }

    QList<QWidget*> rows() const { return rows_; }

    void place()
    {
        QWidget* anchor = field_->header_;
        // The header's lower left corner, 4 pixels further down, is carried through global
        // coordinates because the header and this popup sit in different parents.
        const QPoint below = mapFromGlobal(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
        const int listHeight = scroll_->widget() ? scroll_->widget()->sizeHint().height() : 0;
        // The 12 covers the card's 6 pixel margins above and below. Three rows of 40 give 132,
        // while ten give 412 and are cut to 320, with the rest reached by scrolling.
        const int height = std::min(multiMaxListHeight, listHeight + 12);
        // In a popup 600 high with the card starting at 500, the room is 600 - 500 - 8 = 92. It is
        // never counted as less than 80.
        const int room = std::max(80, this->height() - below.y() - 8);
        card_->setGeometry(below.x(), below.y(), anchor->width(), std::min(height, room));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press is accepted inside and outside the card, so it does not travel on to a parent
        // widget.
        event->accept();
        if (!card_->geometry().contains(event->position().toPoint()))
            field_->close();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys end here too, as the base handler that would pass them on is not called.
        if (event->key() == Qt::Key_Escape)
            field_->close();
    }

private:
    MultiDropdownFieldBase* field_;
    QFrame* card_;
    QScrollArea* scroll_;
    QList<QWidget*> rows_;
};

// Builds the header, the label and the error line, then fills them. The initial selection is only
// made canonical: neither adjust_ nor onChanged_ hears of it. rebuildChips() must come after the
// arrow, the chip layout and the label are made, because it ends in refreshLabel(), which uses
// them.
MultiDropdownFieldBase::MultiDropdownFieldBase(Items items, QList<int> selected, Look look, Adjust adjust,
    std::function<void(const QList<int>&)> onChanged, QWidget* parent)
    : QWidget(parent)
    , items_(std::move(items))
    , look_(std::move(look))
    , adjust_(std::move(adjust))
    , onChanged_(std::move(onChanged))
{
    selection_ = canonical(selected);
    remembered_ = selection_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(2);
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("multi_dropdown_header"));
    // With the header transparent to the mouse, clicks on chips, icon and arrow arrive at the
    // field's own handlers.
    header_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(
        1 + multiHeaderPadding, multiHeaderPadding, 1 + multiHeaderPadding, multiHeaderPadding);
    row->setSpacing(8);
    if (look_.prefixIcon) {
        look_.prefixIcon->setParent(header_);
        row->addWidget(look_.prefixIcon, 0, Qt::AlignVCenter);
    }
    auto* chipsHost = new QWidget(header_);
    chipsHost->setObjectName(QStringLiteral("multi_dropdown_chips"));
    chipLayout_ = new FlowLayout(chipsHost, 8, 8);
    chipsHost->setMinimumHeight(24);
    row->addWidget(chipsHost, 1);
    arrow_ = new PlainLabel(header_);
    arrow_->setObjectName(QStringLiteral("multi_dropdown_arrow"));
    arrow_->setVisible(!look_.readOnly);
    row->addWidget(arrow_, 0, Qt::AlignVCenter);
    column->addWidget(header_);
    if (look_.label) {
        // The label is in no layout; refreshLabel() positions it over the header by hand.
        label_ = new PlainLabel(*look_.label, this);
        label_->setObjectName(QStringLiteral("multi_dropdown_label"));
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        KitTextStyle::regular(16, KitPalette::label()).applyTo(label_);
    }
    error_ = new PlainLabel(this);
    error_->setObjectName(QStringLiteral("multi_dropdown_error"));
    error_->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::errorRed)).applyTo(error_);
    column->addWidget(error_);
    setErrorText(look_.errorText);
    if (!look_.readOnly)
        setCursor(Qt::PointingHandCursor);
    rebuildChips();
    TestableWrapper::wrapTestable(this, look_.id);
}

MultiDropdownFieldBase::~MultiDropdownFieldBase()
{
    // The open list was handed to the overlay host, so the field takes it down itself rather than
    // leaving that to its own child cleanup.
    close();
}

// Drops indices out of range and repeated labels, and maps each remaining one to the first index
// with its label, keeping the order given. With labels A, B, A the input 2, 1, 0, 9 becomes 0, 1:
// 2 maps to 0, the later 0 repeats A, and 9 does not exist.
QList<int> MultiDropdownFieldBase::canonical(const QList<int>& indices) const
{
    QList<int> result;
    QStringList seen;
    for (const int index : indices) {
        if (index < 0 || index >= items_.labels.size())
            continue;
        const QString& label = items_.labels.at(index);
        if (seen.contains(label))
            continue;
        seen.append(label);
        result.append(static_cast<int>(items_.labels.indexOf(label)));
    }
    return result;
}

void MultiDropdownFieldBase::toggle(int index)
{
    if (look_.readOnly || index < 0 || index >= items_.labels.size())
        return;
    // A row whose label occurs earlier stands for that earlier entry, the only form in which
    // selection_ holds it.
    const int choice = static_cast<int>(items_.labels.indexOf(items_.labels.at(index)));
    // The change is made on a copy, since report() may still refuse or adjust it. A new choice
    // goes to the end, so the selection keeps the order of picking.
    QList<int> reported = selection_;
    if (reported.contains(choice))
        reported.removeAll(choice);
    else
        reported.append(choice);
    report(reported);
}

// Settles a proposed selection. When adjust_ returns no value the proposal stands; otherwise its
// answer is cleaned like the proposal and replaces it. For instance, an adjust_ that keeps the
// last two choices gets previous 0, 1 and next 0, 1, 2 and answers 1, 2. onChanged_ runs even if
// the result equals the previous selection.
void MultiDropdownFieldBase::report(const QList<int>& reported)
{
    // A call that comes back here from adjust_ or onChanged_ is dropped, which prevents endless
    // recursion.
    if (busy_)
        return;
    busy_ = true;
    // The destructor clears the flag on each way out, an exception in a callback included; a flag
    // left set would block later changes.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release { busy_ };
    const QList<int> next = canonical(reported);
    const QList<int> previous = remembered_;
    QList<int> result = next;
    if (adjust_)
        result = canonical(adjust_(previous, next).value_or(next));
    // The list shows the adjusted selection, and that is what the next change is compared with.
    selection_ = result;
    remembered_ = result;
    rebuildChips();
    rebuildRows();
    // The callback runs last, so it finds the field already showing the new selection.
    if (onChanged_)
        onChanged_(result);
}

int MultiDropdownFieldBase::labelIndent() const
{
    // The larger indent applies only to a resting label beside an icon; a floating label starts at
    // 10 either way.
    return look_.prefixIcon && selection_.isEmpty() ? 46 : 10;
}

void MultiDropdownFieldBase::rebuildChips()
{
    for (QWidget* chip : chips_) {
        // Deletion waits for the event loop, so the old chip is hidden now to keep it from showing
        // beside its replacement.
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (const int index : selection_) {
        // The chip maker may be unset or return nullptr; either way a plain label stands in.
        QWidget* chip = items_.chip ? items_.chip(index) : nullptr;
        if (!chip)
            chip = new PlainLabel(items_.labels.at(index));
        chip->setParent(chipLayout_->parentWidget());
        chipLayout_->addWidget(chip);
        // A widget given a new parent stays hidden until it is shown explicitly.
        chip->show();
        chips_.append(chip);
    }
    chipLayout_->invalidate();
    refreshLabel();
}

void MultiDropdownFieldBase::refreshLabel()
{
    arrow_->setPixmap(AwesomeIcons::pixmap(
        isOpen() ? AwesomeIcons::AngleUp : AwesomeIcons::AngleDown, KitPalette::label(), 24));
    if (label_) {
        // With a selection the label floats over the chips, which move down to make room.
        const bool floating = !selection_.isEmpty();
        // Floating raises the top margin from 10 to 18, and an emptied selection sets it back.
        header_->layout()->setContentsMargins(1 + multiHeaderPadding, multiHeaderPadding + (floating ? 8 : 0),
            1 + multiHeaderPadding, multiHeaderPadding);
        const KitTextStyle style = KitTextStyle::regular(floating ? 12 : 16, KitPalette::label());
        label_->setFont(style.font());
        const int indent = labelIndent();
        if (floating)
            label_->setGeometry(header_->x() + indent, header_->y() + 2, std::max(0, header_->width() - 50),
                label_->fontMetrics().height());
        else
            label_->setGeometry(header_->x() + indent, header_->y(),
                std::max(0, header_->width() - indent - 40), header_->height());
        label_->raise();
    }
    update();
}

void MultiDropdownFieldBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the label or the open list, so both are placed again after a resize.
    refreshLabel();
    if (popup_)
        popup_->place();
}

// Builds the rows anew because the ticked state is passed in when the content is made. Entries
// with equal labels are ticked together, since each is looked up by the first index of its label.
void MultiDropdownFieldBase::rebuildRows()
{
    if (!popup_)
        return;
    QList<QWidget*> rows;
    for (int i = 0; i < items_.labels.size(); ++i) {
        const bool selected
            = selection_.contains(static_cast<int>(items_.labels.indexOf(items_.labels.at(i))));
        QWidget* content = items_.row ? items_.row(i, selected) : nullptr;
        if (!content)
            content = new PlainLabel(items_.labels.at(i));
        rows.append(new MultiDropdownListRow(content, [this, i] { toggle(i); }));
    }
    popup_->setRows(rows);
}

void MultiDropdownFieldBase::open()
{
    if (look_.readOnly || popup_)
        return;
    OverlayHost* host = OverlayHost::ensure(this);
    // Whatever holds the keyboard focus gives it up while the list is open.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    auto* popup = new Popup(this);
    popup_ = popup;
    // The popup joins the host before the rows are made, because filling them calls place(), which
    // maps between the popup and the field.
    host->add(popup, OverlayHost::Layer::Floating);
    rebuildRows();
    // Focus on the popup is what lets Escape reach its key handler.
    popup->setFocus(Qt::PopupFocusReason);
    refreshLabel();
}

void MultiDropdownFieldBase::close()
{
    if (!popup_)
        return;
    QWidget* popup = popup_;
    // Cleared before the removal, so a close() reached again on the way returns at once.
    popup_ = nullptr;
    if (OverlayHost* host = OverlayHost::of(popup))
        host->remove(popup);
    popup->hide();
    // It may hold the row whose handler is running.
    popup->deleteLater();
    refreshLabel();
}

QList<QWidget*> MultiDropdownFieldBase::rows() const
{
    return popup_ ? popup_->rows() : QList<QWidget*>();
}

// A value, even an empty text, shows the line and turns the border red; no value hides the line.
void MultiDropdownFieldBase::setErrorText(const std::optional<QString>& errorText)
{
    look_.errorText = errorText;
    error_->setText(errorText.value_or(QString()));
    error_->setVisible(errorText.has_value());
    if (errorText)
        ErrorLineReveal::shown(error_);
    update();
}

// Lists the labels in order of picking, such as "B, A"; an empty selection gives an empty text
// rather than no value.
std::optional<QString> MultiDropdownFieldBase::testValue() const
{
    QStringList labels;
    for (const int index : selection_)
        labels.append(items_.labels.at(index));
    return labels.join(QStringLiteral(", "));
}

void MultiDropdownFieldBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box = QRectF(header_->geometry());
    using Side = CustomInputBorder::BorderSide;
    // An error colour takes precedence over the open one, but an open field still gets the thicker
    // line.
    const QColor colour = look_.errorText ? KitPalette::color(KitPalette::errorRed)
        : isOpen() && !look_.readOnly     ? KitPalette::color(KitPalette::accentBlue)
                                          : KitPalette::color(KitPalette::outline);
    const CustomInputBorder border(
        Side { colour, isOpen() && !look_.readOnly ? 1.5 : 1.0 }, multiOutlineRadius);
    border.paintFilled(painter, box, KitPalette::color(KitPalette::white));
}

void MultiDropdownFieldBase::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes Qt send the release here, where the list is opened or closed.
    event->setAccepted(event->button() == Qt::LeftButton && !look_.readOnly);
}

void MultiDropdownFieldBase::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the header reacts; a click on the error line or the outer margins goes to the base
    // handler.
    if (event->button() == Qt::LeftButton && header_->geometry().contains(event->position().toPoint())) {
        if (isOpen())
            close();
        else
            open();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_multi_dropdown_field.cpp"

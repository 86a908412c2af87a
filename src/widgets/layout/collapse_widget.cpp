/*
 * Shows content in a scroll area whose height is fixed either to the collapsed height or to the
 * content's full height. A timer measures the content until it first overflows; clicks on the link
 * flip the expanded state. Both paths end in rerender(), which derives the box height, the link
 * and the fade from expanded_ and overflow_.
 */
#include "widgets/layout/collapse_widget.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zentavo {

// Lays white over the bottom of the collapsed box, so the content fades to 26 % there.
class CollapseWidget::FadeOverlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(255, 255, 255, 0));
        // Alpha 189 of 255 is about 74 % white, which leaves 26 % of the content.
        gradient.setColorAt(1, QColor(255, 255, 255, 189));
        painter.fillRect(rect(), gradient);
    }
};

// The link wraps linkLabel_, so that member must stay declared before link_: members are
// initialised in declaration order.
CollapseWidget::CollapseWidget(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , box_(new QScrollArea)
    , linkLabel_(new PlainLabel)
    , link_(new InkWellT(linkLabel_, [this] { onMoreLess(); }))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    box_->setFrameShape(QFrame::NoFrame);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box_->setWidgetResizable(true);
    box_->setWidget(content_);
    box_->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    column->addWidget(box_);
    column->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch();
    linkLabel_->setStyleSheet(
        QStringLiteral("color: #008CEA; font-weight: bold; font-size: 14px; text-decoration: underline;"));
    row->addWidget(link_);
    column->addLayout(row);
    // Runs before the fade exists, which is why rerender() tests fade_ for null.
    rerender();
    fade_ = new FadeOverlay(box_);
    fade_->setAttribute(Qt::WA_TransparentForMouseEvents);
    check_ = ClockSource::singleShot(0, this, [this] {
        checkChildHeight();
        if (!overflow_)
            check_ = ClockSource::periodic(1000, this, [this] { checkChildHeight(); });
    });
}

CollapseWidget* CollapseWidget::wrapCollapsable(QWidget* view)
{
    return new CollapseWidget(view);
}

QString CollapseWidget::linkText() const
{
    // isHidden() reports the state set by rerender(), so the text is right even while the whole
    // widget is not on screen yet; isVisible() would be false then.
    return link_->isHidden() ? QString() : linkLabel_->text();
}

int CollapseWidget::contentHeight() const
{
    // Wrapped text has no single height, so it is measured at the viewport's width. Before there
    // is a width, or for other content, the larger of size hint and minimum height counts.
    const int width = box_->viewport()->width();
    if (content_->hasHeightForWidth() && width > 0)
        return content_->heightForWidth(width);
    return std::max(content_->sizeHint().height(), content_->minimumHeight());
}

void CollapseWidget::checkChildHeight()
{
    if (overflow_)
        return;
    const int contentHeight = this->contentHeight();
    // With the limit of 34, content of 39 px is left alone and 40 px counts as overflowing.
    if (contentHeight - collapsedHeight > 5) {
        // Nothing sets this back to false, so the timer can stop for good, and the link stays even
        // if the content shrinks later.
        overflow_ = true;
        check_.cancel();
        rerender();
    }
}

void CollapseWidget::onMoreLess()
{
    expanded_ = !expanded_;
    rerender();
}

void CollapseWidget::rerender()
{
    const int contentHeight = this->contentHeight();
    box_->setFixedHeight(expanded_ ? contentHeight : collapsedHeight);
    const bool showLink = expanded_ || overflow_;
    linkLabel_->setText(
        LocKey(QStringLiteral("global"), expanded_ ? QStringLiteral("less") : QStringLiteral("more")).text());
    link_->setHidden(!showLink);
    if (fade_) {
        fade_->setGeometry(box_->rect());
        fade_->setVisible(isFading());
        // The fade and the scroll area's viewport are both children of box_; the fade must be on
        // top to cover the content.
        fade_->raise();
    }
    update();
}

void CollapseWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fade is a child of box_, so the box's position is taken off to get a rectangle starting
    // at (0, 0).
    if (fade_)
        fade_->setGeometry(box_->geometry().translated(-box_->pos()));
}

} // namespace zentavo

#include "moc_collapse_widget.cpp"

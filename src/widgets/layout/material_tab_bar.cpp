/*
 * Builds a row of tab widgets once, in the constructor, and afterwards only recolours titles and
 * moves the indicator. Clicks and callers both go through setCurrentIndex(), which restyles,
 * scrolls the tab into view, repaints and then emits currentChanged. Hit testing and painting both
 * take their geometry from tabRect(), so they agree when the row is scrolled.
 */
#include "widgets/layout/material_tab_bar.h"

#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/tour/guide_wrapper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace zentavo {

namespace {
const QColor accent(0x00, 0x8C, 0xEA);
const QColor baseLine(0xBD, 0xBD, 0xBD);
// qRound(127.5) makes the alpha 128; restyle() writes colours as HexArgb, since a plain name()
// would lose it.
const QColor idle(0x37, 0x41, 0x51, qRound(255 * 0.5));
} // namespace

MaterialTabBar::MaterialTabBar(
    const QList<MaterialTab>& tabs, bool scrollable, GuideDataHolder* guide, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("material_tab_bar"));
    setFixedHeight(tabHeight);
    row_ = new QWidget;
    row_->setObjectName(QStringLiteral("material_tab_row"));
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (const MaterialTab& spec : tabs) {
        auto* tab = new QWidget;
        tab->setAttribute(Qt::WA_StyledBackground);
        if (spec.groundColour)
            tab->setStyleSheet(
                QStringLiteral("background: %1;").arg(spec.groundColour->name(QColor::HexArgb)));
        tab->setContentsMargins(tabMargin, 0, tabMargin, 0);
        auto* inner = new QHBoxLayout(tab);
        inner->setContentsMargins(innerSpacing, 0, innerSpacing, 0);
        inner->setSpacing(4);
        auto* title = new PlainLabel(spec.title);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        title->setMaximumHeight(2 * title->fontMetrics().lineSpacing() + 2);
        // The stretches on both sides keep the title and its trailing view centred as one group.
        inner->addStretch(1);
        inner->addWidget(title);
        if (spec.trailing) {
            if (QWidget* trailing = spec.trailing())
                inner->addWidget(trailing);
        }
        inner->addStretch(1);
        TestableWrapper::wrapTestable(tab, spec.title);
        QWidget* placed = guide ? GuideWrapper::wrapGuide(tab, spec.guideStepId, *guide, true) : tab;
        // With stretch 0 a tab keeps its own width, and the stretch added after the loop takes up
        // the rest on the right; with 1 the tabs share the row.
        line->addWidget(placed, scrollable ? 0 : 1);
        // `placed` is the widget that lies in the row, the tour's frame if there is a guide, and
        // gives the geometry; `tab` is the one handed to callers. Without a guide they are the
        // same.
        items_.append(Item { tab, placed, title });
    }
    auto* outer = new QHBoxLayout(this);
    // The bottom pixel is the bar's own: its line and the selected tab's indicator.
    outer->setContentsMargins(0, 0, 0, 1);
    if (scrollable) {
        line->addStretch(1);
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
        scroll_->setWidget(row_);
        outer->addWidget(scroll_);
    } else {
        outer->addWidget(row_);
    }
    // Set without a signal. An empty bar has -1, for which tabRect() gives an invalid rectangle
    // and no indicator is drawn.
    current_ = items_.isEmpty() ? -1 : 0;
    restyle();
}

void MaterialTabBar::setCurrentIndex(int index)
{
    // Choosing the current tab again emits nothing, so listeners hear real changes only.
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    restyle();
    if (scroll_)
        scroll_->ensureWidgetVisible(items_.at(index).placed, tabMargin, 0);
    update();
    // Emitted last, so a slot that reads currentIndex() or the tab's rectangle finds the new
    // state.
    Q_EMIT currentChanged(index);
}

QRect MaterialTabBar::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    const QWidget* placed = items_.at(index).placed;
    // Mapped through the scroll area when there is one, so the rectangle moves with scrolling and
    // can reach beyond the bar.
    return QRect(placed->mapTo(this, QPoint(0, 0)), placed->size());
}

QWidget* MaterialTabBar::tab(int index) const
{
    return index >= 0 && index < count() ? items_.at(index).tab : nullptr;
}

void MaterialTabBar::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored and go on to the parent; the left one is kept here, and the
    // selection waits for its release.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MaterialTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The place of the release decides, not that of the press; a release outside the tabs selects
    // nothing.
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(at)) {
            setCurrentIndex(i);
            return;
        }
    }
}

void MaterialTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), baseLine);
    const QRect selected = tabRect(current_);
    if (selected.isValid()) {
        // A tab 120 px wide at 0 gets a line from 16 that is 120 - 32 = 88 px wide; one of 32 px
        // or less gets none.
        const int left = selected.left() + indicatorInset;
        const int width = std::max(0, selected.width() - 2 * indicatorInset);
        p.fillRect(QRect(left, height() - 1, width, 1), accent);
    }
}

void MaterialTabBar::restyle()
{
    for (int i = 0; i < count(); ++i) {
        const QColor colour = i == current_ ? accent : idle;
        items_.at(i).title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 14px;")
                                              .arg(colour.name(QColor::HexArgb)));
    }
}

} // namespace zentavo

#include "moc_material_tab_bar.cpp"

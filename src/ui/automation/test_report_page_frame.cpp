/*
 * Stacks a title bar over a body with a ScaffoldFixed, the body being either the caller's widget
 * or a scrolling list made here. Only the second case sets list_ and entries_, and addEntry()
 * depends on them. Pages build the frame first, then add actions to the bar and entries to the
 * list, both of which pass to the frame.
 */
#include "ui/automation/test_report_page_frame.h"

#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/navigation/navigator.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

TestReportPageFrame::TestReportPageFrame(const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent)
{
    bar_ = new QWidget;
    bar_->setObjectName(QStringLiteral("report_page_bar"));
    PaintedGround::under(bar_, KitPalette::color(KitPalette::white), 0)
        ->setEdgeLine(KitPalette::color(KitPalette::border), Qt::BottomEdge);
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(8, 8, 16, 8);
    barRow->setSpacing(8);
    // The back handler checks that the frame still exists before it looks for a navigator; outside
    // a navigator a press does nothing.
    QPointer<TestReportPageFrame> self(this);
    barRow->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::arrowBack, KitPalette::color(KitPalette::darkText), 24),
        .onPressed =
            [self] {
                if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
                    navigator->pop();
            },
        .id = QStringLiteral("tid_report_back"),
    }));
    auto* heading = new PlainLabel(title, bar_);
    heading->setObjectName(QStringLiteral("tid_report_title"));
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    barRow->addWidget(heading, 1);

    if (!body) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the list grow to the size of the viewport, without which the stretch below would
        // have no spare height to take.
        scroll->setWidgetResizable(true);
        list_ = new QWidget(scroll);
        list_->setObjectName(QStringLiteral("tid_report_list"));
        entries_ = new QVBoxLayout(list_);
        entries_->setContentsMargins(16, 16, 16, 16);
        entries_->setSpacing(12);
        // Takes the spare height so that a few entries sit at the top instead of spreading out. It
        // must remain the last item, since addEntry() counts back from it.
        entries_->addStretch(1);
        scroll->setWidget(list_);
        body = scroll;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScaffoldFixed(ScaffoldFixed::Params {
        .backgroundColor = KitPalette::color(KitPalette::captionTop),
        .body = body,
        .appBar = bar_,
    }));
}

void TestReportPageFrame::addAction(QWidget* action)
{
    action->setParent(bar_);
    // The title holds the row's only stretch, so actions gather at the right end, a later one to
    // the right of an earlier one.
    bar_->layout()->addWidget(action);
}

void TestReportPageFrame::addEntry(QWidget* entry)
{
    // Over a page's own body there is no list: the entry is left untouched and still belongs to
    // the caller.
    if (!entries_)
        return;
    // With two entries the layout holds three items, the stretch included, so the next entry goes
    // in at index 2.
    entry->setParent(list_);
    // Before the closing stretch.
    entries_->insertWidget(entries_->count() - 1, entry);
}

} // namespace zentavo

#include "moc_test_report_page_frame.cpp"

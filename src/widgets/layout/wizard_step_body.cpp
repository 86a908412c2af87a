/*
 * Puts the step indicator over the step's content in one column. scrolling() can wrap tall content
 * in a scroll area first.
 */
#include "widgets/layout/wizard_step_body.h"

#include "widgets/layout/step_wise_navigator.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

WizardStepBody::WizardStepBody(
    QStringList titles, int step, QWidget* content, int minimumHeight, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    column->addWidget(new StepWiseNavigator(std::move(titles), step, this));
    content->setMinimumHeight(minimumHeight);
    // The stretch of 1 gives the content the height the indicator leaves.
    column->addWidget(content, 1);
}

QWidget* WizardStepBody::scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's width, which matters because the horizontal scroll bar is
    // off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set after setWidget(), which makes the content fill its background.
    scroll->viewport()->setAutoFillBackground(false);
    // Both the viewport and the content must stay unfilled for the ground behind to show.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace zentavo

#include "moc_wizard_step_body.cpp"

/*
 * Stacks app bar, body, offline banner and bottom bar in a column, leaving out those that are
 * null. The floating button stands outside the layouts, as a child of the body area that
 * eventFilter() resizes with it.
 */
#include "widgets/scaffold_fixed.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zentavo {

ScaffoldFixed::ScaffoldFixed(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(params)
    , bodyArea_(new QWidget)
{
    setObjectName(QStringLiteral("scaffold_fixed"));
    if (params_.backgroundColor) {
        // A QWidget subclass needs this attribute to paint a style sheet background; the name
        // selector keeps the colour off the children.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#scaffold_fixed { background: %1; }")
                          .arg(params_.backgroundColor->name(QColor::HexArgb)));
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (params_.appBar)
        column->addWidget(params_.appBar);
    auto* bodyLayout = new QVBoxLayout(bodyArea_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    if (params_.body)
        bodyLayout->addWidget(params_.body);
    // Added even without a body: its stretch takes the spare height and holds the bars at the
    // edges.
    column->addWidget(bodyArea_, 1);
    if (params_.offlineBanner)
        column->addWidget(params_.offlineBanner);
    if (params_.bottomBar)
        column->addWidget(params_.bottomBar);
    if (params_.floatingActionButton) {
        params_.floatingActionButton->setParent(bodyArea_);
        params_.floatingActionButton->raise();
        bodyArea_->installEventFilter(this);
    }
}

bool ScaffoldFixed::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bodyArea_ && event->type() == QEvent::Resize && params_.floatingActionButton) {
        // The widget gets the whole area, raised above the body.
        params_.floatingActionButton->setGeometry(bodyArea_->rect());
        params_.floatingActionButton->raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

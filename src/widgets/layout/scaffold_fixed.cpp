#include "widgets/layout/scaffold_fixed.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

ScaffoldFixed::ScaffoldFixed(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(params)
    , bodyArea_(new QWidget)
{
    setObjectName(QStringLiteral("scaffold_fixed"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (params_.appBar)
        column->addWidget(params_.appBar);
    auto* bodyLayout = new QVBoxLayout(bodyArea_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    if (params_.body)
        bodyLayout->addWidget(params_.body);
    column->addWidget(bodyArea_, 1);
    if (params_.offlineBanner)
        column->addWidget(params_.offlineBanner);
    if (params_.bottomBar)
        column->addWidget(params_.bottomBar);
    if (params_.floatingActionButton) {
        params_.floatingActionButton->setParent(bodyArea_);
        params_.floatingActionButton->raise();
        bodyArea_->installEventFilter(this);
        params_.floatingActionButton->installEventFilter(this);
        // The layer covers the whole body: until its region is known it takes no clicks.
        params_.floatingActionButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
}

void ScaffoldFixed::paintEvent(QPaintEvent*)
{
    // Painted here rather than by a style sheet, which every widget of the page would inherit
    // and be polished through (costly for pages of many cards).
    if (params_.backgroundColor)
        QPainter(this).fillRect(rect(), *params_.backgroundColor);
}

bool ScaffoldFixed::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* layer = params_.floatingActionButton;
    if (watched == bodyArea_ && event->type() == QEvent::Resize && layer) {
        layer->setGeometry(bodyArea_->rect());
        layer->raise();
    }
    // The layer covers the whole body; only its controls take clicks, so the body under the rest
    // of it is reached. Any change of the layer's widgets asks for the region again, once, after
    // their layouts have placed them.
    if (layer && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if ((widget == layer || layer->isAncestorOf(widget)) && !regionPending_) {
                regionPending_ = true;
                QMetaObject::invokeMethod(this, &ScaffoldFixed::updateInputRegion, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScaffoldFixed::updateInputRegion()
{
    regionPending_ = false;
    QWidget* layer = params_.floatingActionButton;
    if (!layer)
        return;
    const QRegion region = inputRegion(layer);
    // An empty mask would mean no mask at all; with nothing to click the layer takes no clicks.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    layer->setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
    // Widgets added since are watched too (installing a filter twice keeps one).
    for (QWidget* child : layer->findChildren<QWidget*>())
        child->installEventFilter(this);
}

QRegion ScaffoldFixed::inputRegion(const QWidget* layer)
{
    // A control or a surface with its own background takes clicks on all of itself; a holder of
    // other widgets only where its shown children do (nowhere when none is shown); any other
    // widget (a label, a drawing) on all of itself.
    QRegion region;
    for (QObject* object : layer->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isHidden() || child->isWindow())
            continue;
        // A widget that says itself where it takes input (a floating button's own mask) is taken
        // at its word.
        if (!child->mask().isEmpty()) {
            region += child->mask().translated(child->pos());
            continue;
        }
        const bool control = child->inherits("QAbstractButton") || child->focusPolicy() != Qt::NoFocus
            || child->testAttribute(Qt::WA_StyledBackground);
        bool holder = child->layout() != nullptr;
        for (QObject* inner : child->children())
            holder = holder || inner->isWidgetType();
        if (control || !holder)
            region += child->geometry();
        else
            region += inputRegion(child).translated(child->pos());
    }
    return region;
}

} // namespace zentavo

#include "moc_scaffold_fixed.cpp"

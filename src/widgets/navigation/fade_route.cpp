#include "widgets/navigation/fade_route.h"

#include "widgets/theme/kit_animation.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace zentavo {

namespace {

const char* const fadeVeilName = "fade_veil";

// Lies over the page while it fades in and paints what lies behind the page over it, less and
// less opaque: the page at opacity p over its background. Unlike an opacity effect, which
// renders the whole page off screen again at every change of any of its parts, a change under
// the veil repaints only its own region. Clicks, hovering and focus pass through it.
class FadeVeil : public QWidget {
public:
    explicit FadeVeil(QWidget* page)
        : QWidget(page)
        , page_(page)
        , animation_(
              this, FadeRoute::transitionMs, [this](double progress) { setPageOpacity(progress); },
              [this] {
                  // Gone once the page shows whole; deleted after this tick of its own timer.
                  hide();
                  deleteLater();
              })
    {
        setObjectName(QString::fromLatin1(fadeVeilName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(page->rect());
        page->installEventFilter(this);
        animation_.start();
    }

    double pageOpacity() const { return pageOpacity_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == page_) {
            if (event->type() == QEvent::Resize)
                setGeometry(page_->rect());
            // Parts the page makes later lie over the veil until it is raised again.
            else if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child != this && child->isWidgetType())
                    raise();
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (pageOpacity_ >= 1.0)
            return;
        QPainter painter(this);
        painter.setOpacity(1.0 - pageOpacity_);
        const auto [brush, origin] = behind();
        painter.setBrushOrigin(origin);
        for (const QRect& rect : event->region())
            painter.fillRect(rect, brush);
    }

private:
    // What is painted behind the page: the background of the nearest widget above it that
    // fills its own (a window always does), with its origin in the veil's coordinates.
    std::pair<QBrush, QPoint> behind() const
    {
        for (QWidget* under = page_->parentWidget(); under; under = under->parentWidget()) {
            if (under->isWindow() || under->autoFillBackground())
                return { under->palette().brush(under->backgroundRole()), mapTo(under, QPoint()) * -1 };
        }
        return { page_->palette().brush(QPalette::Window), QPoint() };
    }

    void setPageOpacity(double opacity)
    {
        pageOpacity_ = opacity;
        // While nothing of the page shows, the veil covers it whole and nothing under it is
        // painted, as an opacity effect at 0 paints nothing.
        setAttribute(Qt::WA_OpaquePaintEvent, opacity <= 0.0 && behind().first.isOpaque());
        update();
    }

    QWidget* page_;
    double pageOpacity_ = 0.0;
    KitAnimation animation_;
};

} // namespace

FadeRoute::FadeRoute(const QString& name, Child child)
    : PageRoute(RouteSettings { name, {} }, [child = std::move(child)](const RouteSettings&) {
        std::unique_ptr<QWidget> page = child();
        if (page)
            new FadeVeil(page.get());
        return page;
    })
{
}

std::optional<double> FadeRoute::pageOpacity(const QWidget* page)
{
    for (QObject* child : page->children()) {
        if (child->objectName() == QLatin1String(fadeVeilName)) {
            if (const auto* veil = dynamic_cast<const FadeVeil*>(child); veil && !veil->isHidden())
                return veil->pageOpacity();
        }
    }
    return std::nullopt;
}

} // namespace zentavo

#include "moc_fade_route.cpp"

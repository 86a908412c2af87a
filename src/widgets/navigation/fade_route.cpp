#include "widgets/navigation/fade_route.h"

#include "widgets/theme/kit_animation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace zentavo {

namespace {

// Lives on the page while it fades in; the effect is dropped at the end, since an opacity
// effect makes every later paint of the page go through an off-screen copy.
class FadeIn : public QObject {
public:
    explicit FadeIn(QWidget* page)
        : QObject(page)
        , effect_(new QGraphicsOpacityEffect(page))
        , animation_(
              this, FadeRoute::transitionMs,
              [this](double progress) {
                  if (effect_)
                      effect_->setOpacity(progress);
              },
              [page, this] {
                  if (effect_ && page->graphicsEffect() == effect_)
                      page->setGraphicsEffect(nullptr);
              })
    {
        page->setGraphicsEffect(effect_);
        animation_.start();
    }

private:
    QPointer<QGraphicsOpacityEffect> effect_;
    KitAnimation animation_;
};

} // namespace

FadeRoute::FadeRoute(const QString& name, Child child)
    : PageRoute(RouteSettings { name, {} }, [child = std::move(child)](const RouteSettings&) {
        std::unique_ptr<QWidget> page = child();
        if (page)
            new FadeIn(page.get());
        return page;
    })
{
}

} // namespace zentavo

#include "moc_fade_route.cpp"

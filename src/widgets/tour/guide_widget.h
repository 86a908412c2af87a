#pragma once

#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "widgets/tour/guide_entity.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <optional>

namespace zentavo {

class GuideDataHolder;
class GuideOverlay;

// Wraps one element a guided tour can point at. When the tour's current step carries its
// guide key, it shows the step over the window around the element, retrying every 200 ms (at
// most 11 times) while the element is not laid out yet; a step the user performs is passed
// over at once.
class GuideWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 retryMs = 200;
    static constexpr int maxRetries = 11;

    GuideWidget(QString guideKey, QWidget* child, GuideDataHolder& holder, QWidget* parent = nullptr);
    ~GuideWidget() override;

    const QString& guideKey() const { return guideKey_; }
    void onShowGuide(const std::optional<GuideEntity>& step);
    // The element's rectangle in the window, or none while it is not on screen.
    std::optional<QRectF> getRectFromKey() const;
    // How far the drawing moves up for a target whose bottom lies below the window: its
    // bottom less the window height plus 20; 0 otherwise.
    static double maybeScroll(const QRectF& rect, const QSizeF& screen);

    // The step's layer while it is on screen, or nullptr.
    GuideOverlay* overlay() const;
    bool isRetrying() const { return retry_.isActive(); }

    void triggerNext(const GuideEntity& step);
    void triggerPrev(const GuideEntity& step);
    void triggerClose();

private:
    std::optional<QSizeF> screenSize() const;
    bool tryShow(const GuideEntity& step);
    void showOverlay(const GuideEntity& step, const QRectF& rect, const QSizeF& screen);

    QString guideKey_;
    GuideDataHolder& holder_;
    ValueStreamController<GuideEntity>::Handle listener_;
    QPointer<GuideOverlay> overlay_;
    TimerHandle retry_;
    int ticks_ = 0;
};

} // namespace zentavo

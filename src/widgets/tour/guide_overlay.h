#pragma once

#include "widgets/tour/guide_entity.h"
#include "widgets/tour/guide_popup_coordinates.h"

#include <QRectF>
#include <QSize>
#include <QWidget>

class QFrame;
class QScrollArea;

namespace zentavo {

class GuideDataHolder;

// One tour step on screen: a full-window layer that dims everything but a rounded hole around
// the target, frames the hole and carries the step's popup. It stays until one of the popup's
// buttons is used, even when the element that showed it is gone.
class GuideOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb accent = 0xFF9CCB3B;

    // `shift` moves the drawing up by that much (the target lies below the window's bottom).
    GuideOverlay(GuideEntity step, QRectF target, double shift, QSize screen, GuideDataHolder& holder,
        QWidget* parent = nullptr);

    // The phone and tablet-portrait layouts.
    static bool isNarrow(const QSizeF& screen);
    // The explanation's height limit: the window height less the popup's top offset (else its
    // bottom offset) less 200 on phones, less 160 elsewhere; 200 when neither offset is set.
    static double mobileMaxHeight(const GuidePopupCoordinates& coordinates, double screenHeight);
    static double desktopTabletMaxHeight(const GuidePopupCoordinates& coordinates, double screenHeight);

    const GuideEntity& step() const { return step_; }
    const GuidePopupCoordinates& coordinates() const { return coordinates_; }
    // The undimmed hole around the target, in the layer's coordinates.
    QRectF hole() const;
    QFrame* popup() const { return popup_; }
    QScrollArea* explanation() const { return explanation_; }

    // Each removes the layer; next and prev then move the tour, close leaves the step current.
    void triggerNext();
    void triggerPrev();
    void triggerClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawPopup();
    QWidget* footer();
    void placePopup();
    void remove();

    GuideEntity step_;
    QRectF target_;
    double shift_;
    QSize screen_;
    GuideDataHolder& holder_;
    GuidePopupCoordinates coordinates_;
    QFrame* popup_ = nullptr;
    QScrollArea* explanation_ = nullptr;
    bool removed_ = false;
};

} // namespace zentavo

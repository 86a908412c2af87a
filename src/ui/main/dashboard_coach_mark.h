#pragma once

#include "foundation/timer_handle.h"
#include "ui/main/dashboard_coach_mark_layout.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

namespace zentavo {

class PaintedGround;
class ProgressButton;

// The parent dashboard's first-run tour, a floating entry over the whole window: the window
// dimmed but for a lit hole around the current target (the first learning card, then the AI
// help button) with a pulsing ring, and a small panel that explains it. Its button shows after
// 3 s on each step; the second press fades the tour out, removes it and runs the finish
// action. Every tap outside the panel is swallowed.
class DashboardCoachMark : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMs = 400;
    static constexpr int focusMs = 700;
    static constexpr int pulseMs = 1800;
    static constexpr int buttonDelayMs = 3000;
    static constexpr int buttonFadeMs = 350;
    static constexpr double cardHoleGrowth = 4;
    static constexpr double cardHoleRadius = 20;
    static constexpr double buttonHoleGrowth = 8;

    // A lit hole: a rounded rectangle in the window's coordinates.
    struct Hole {
        QRectF rect;
        double radius = 0;
        bool operator==(const Hole&) const = default;
    };

    // Shows the tour over `context`'s window. `onFinished` runs once, after the last step has
    // faded out and the tour is gone; never when the tour is closed some other way.
    static DashboardCoachMark* show(QWidget* context, std::function<void()> onFinished);

    ~DashboardCoachMark() override;

    // 0 for the first step, 1 for the second.
    int step() const { return step_; }
    bool isButtonEnabled() const { return buttonEnabled_; }
    ProgressButton* button() const { return button_; }
    QFrame* panel() const { return panel_; }
    // The hole drawn now, or nothing (then the tour draws nothing and blocks nothing).
    std::optional<Hole> shownHole() const;
    // The hole around a step's target, or nothing when the target is not rendered.
    std::optional<Hole> targetHole(int step) const;
    const DashboardCoachMarkLayout& layout() const { return layout_; }

    // What the button does.
    void advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    explicit DashboardCoachMark(std::function<void()> onFinished, QWidget* window);

    void showStep();
    void startButtonDelay();
    void enableButton();
    void relayout();
    void finish();

    std::function<void()> onFinished_;
    int step_ = 0;
    bool buttonEnabled_ = false;
    bool finishing_ = false;
    double panelHeight_ = 218;
    std::optional<Hole> previousHole_;
    double focus_ = 1;
    double pulse_ = 0;
    double fadeOpacity_ = 1;
    DashboardCoachMarkLayout layout_;

    QFrame* panel_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    QList<QWidget*> marks_;
    QList<PaintedGround*> markGrounds_;
    ProgressButton* button_ = nullptr;
    QGraphicsOpacityEffect* buttonOpacity_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    QVariantAnimation* focusMove_ = nullptr;
    QVariantAnimation* pulseRun_ = nullptr;
    TimerHandle buttonDelay_;
};

} // namespace zentavo

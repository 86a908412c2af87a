#pragma once

#include <QStringList>
#include <QWidget>

namespace zentavo {

// The step indicator of multi-step dialogs: one bubble and title per step, joined by lines
// that turn the accent colour up to the current step.
class StepWiseNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Bubble { current, done, later };

    StepWiseNavigator(QStringList titles, int current, QWidget* parent = nullptr);

    static Bubble getBubble(int step, int current);
    // Whether the line between steps i and i + 1 is drawn done.
    bool isSegmentDone(int segment) const { return segment < current_; }
    int segmentCount() const { return std::max(0, static_cast<int>(titles_.size()) - 1); }
    // Centre of a step's bubble.
    QPointF bubbleCentre(int step) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList titles_;
    int current_;
};

} // namespace zentavo

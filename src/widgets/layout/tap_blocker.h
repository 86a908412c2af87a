#pragma once

#include <QWidget>
#include <functional>

namespace zentavo {

// Holds an element that gets no pointer input; a tap anywhere inside its bounds runs the
// action instead.
class TapBlocker : public QWidget {
    Q_OBJECT

public:
    TapBlocker(QWidget* element, std::function<void()> onTap, QWidget* parent = nullptr);

    QWidget* element() const { return element_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* element_;
    QWidget* shield_;
};

} // namespace zentavo

#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// Holds one child and reports its laid-out size: after every layout in which the size
// differs from the one last reported (none at first), the new size is recorded and the
// action called in a later turn of the event loop, so nobody rebuilds during a layout.
class MeasureSize : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(const QSize&)>;

    MeasureSize(QWidget* child, OnChange onChange, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    const std::optional<QSize>& lastSize() const { return lastSize_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    OnChange onChange_;
    std::optional<QSize> lastSize_;
};

namespace UIExtension {

// The element inside a MeasureSize that reports its size to `onChange`.
QWidget* wrapMeasureSize(QWidget* element, MeasureSize::OnChange onChange);

} // namespace UIExtension

} // namespace zentavo

#pragma once

#include "foundation/timer_handle.h"
#include "widgets/fields/custom_input_border.h"
#include "widgets/theme/kit_animation.h"
#include "widgets/theme/kit_text_style.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QListView;

namespace zentavo {

class ValuePickerModel;

// The wheel of a value picker over value labels: seven rows of 50, the current value in the
// middle row under a band, the rows a model (a wheel over some 600 time zones makes no widget
// per row). The offset (in pixels, 0 putting the first value in the middle) moves by dragging,
// by the mouse wheel (exactly one row per notch) and by its own animations; whatever value
// comes to stand in the middle is reported, and the owner is expected to pass it back as the
// value. The wheel re-centres on the value 100 ms after the offset last changed, at once when a
// drag is let go without a fling, and when the owner passes a new value; never while a scroll
// runs, and the rows it passes while re-centring are not reported. Clicking another value's row
// reports that value.
class ValuePickerBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int itemHeight = 50;
    static constexpr int visibleItemCount = 7;
    static constexpr qint64 recentreDelayMs = 100;
    static constexpr qint64 recentreDurationMs = 300;

    struct Look {
        KitTextStyle selectedTextStyle = KitTextStyle::boldFace(24, KitPalette::color(KitPalette::black));
        std::optional<CustomInputBorder> selectionDecoration {};
    };

    // `valueIndex` -1: no value (the wheel starts on the first).
    ValuePickerBase(QStringList labels, int valueIndex, Look look, std::function<void(int)> onChanged,
        QWidget* parent = nullptr);
    ~ValuePickerBase() override;

    // The index in the middle at `offset`, clamped to the values.
    static int middleIndex(double offset, int count);

    int valueIndex() const { return valueIndex_; }
    // The owner's value on a rebuild; a value other than the one passed before re-centres.
    void setValueIndex(int index);
    double offset() const { return offset_; }
    double maxOffset() const;
    // Whether a drag or an animation (a fling's or a re-centring) is moving the wheel.
    bool isScrolling() const;
    int count() const;
    QListView* listView() const;
    // Where row `row` of the model lies in this widget, for pointers.
    QRect rowRect(int row) const;
    // The row of the model at a point of this widget, or -1.
    int rowAt(const QPoint& point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ListView;
    class Delegate;
    class Band;

    void setOffset(double offset);
    void offsetChanged();
    void attemptRecentre();
    void animateTo(double target, bool recentring);
    void stopAnimation();
    void showOffset();
    bool handleMouse(QEvent* event);

    ValuePickerModel* model_;
    ListView* list_;
    Band* band_;
    Look look_;
    std::function<void(int)> onChanged_;
    int valueIndex_;
    double offset_ = 0;
    // Drag state.
    bool pressed_ = false;
    bool dragging_ = false;
    double pressY_ = 0;
    double pressOffset_ = 0;
    double lastY_ = 0;
    qint64 lastMoveMs_ = 0;
    double velocity_ = 0; // pixels per millisecond, positive moving the offset up
    // Animation state.
    double animationFrom_ = 0;
    double animationTo_ = 0;
    bool recentring_ = false;
    KitAnimation animation_;
    TimerHandle recentreTimer_;
};

// The typed wheel: `items` top to bottom, the current `value` in the middle, `onChanged` told
// of each value that reaches the middle or is clicked.
template <class T> class ValuePicker : public ValuePickerBase {
public:
    struct Params {
        QList<T> items {};
        std::optional<T> value {};
        std::function<void(const T&)> onChanged {};
        std::function<QString(const T&)> itemLabel {};
        Look look {};
    };

    explicit ValuePicker(Params params, QWidget* parent = nullptr)
        : ValuePickerBase(
            labelsOf(params.items, params.itemLabel), indexOf(params.items, params.value), params.look,
            [items = params.items, onChanged = params.onChanged](int index) {
                if (onChanged && index >= 0 && index < items.size())
                    onChanged(items.at(index));
            },
            parent)
        , items_(params.items)
    {
    }

    // The owner's value on a rebuild.
    void setValue(const std::optional<T>& value) { setValueIndex(indexOf(items_, value)); }
    std::optional<T> value() const
    {
        return valueIndex() >= 0 ? std::optional<T>(items_.at(valueIndex())) : std::nullopt;
    }

    static QStringList labelsOf(const QList<T>& items, const std::function<QString(const T&)>& itemLabel)
    {
        QStringList labels;
        labels.reserve(items.size());
        for (const T& item : items)
            labels.append(itemLabel ? itemLabel(item) : QString());
        return labels;
    }

    static int indexOf(const QList<T>& items, const std::optional<T>& value)
    {
        return value ? static_cast<int>(items.indexOf(*value)) : -1;
    }

private:
    QList<T> items_;
};

} // namespace zentavo

#pragma once

#include "widgets/theme/kit_animation.h"
#include "widgets/theme/kit_palette.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// The kit's on/off switch (an iOS-style track and thumb). It keeps its own value so that it
// answers a click at once and reports the new value. With `confirmChange` a click only asks:
// the value flips, and is reported, when the answer is yes. Read-only, it ignores clicks
// unless it has `confirmChange`, which still asks and may change it. A switch that reacts is
// reached by Tab (with the kit's focus ring) and worked by Space, Enter and Return; assistive
// tools see a check box named by `setAccessibleName` (its row's title) or the texts beside it.
class SwitchField : public QWidget {
    Q_OBJECT

public:
    using ConfirmChange = std::function<QCoro::Task<bool>()>;

    struct Params {
        bool value = false;
        std::function<void(bool)> onChanged {};
        bool readOnly = false;
        ConfirmChange confirmChange {};
        QColor activeColor = KitPalette::color(KitPalette::switchGreen);
        QMargins padding { 0, 10, 0, 10 };
    };

    explicit SwitchField(Params params, QWidget* parent = nullptr);

    bool value() const { return value_; }
    // The owner's value on a rebuild: taken when it differs from the one passed before.
    void setValue(bool value);
    // Whether a click would do anything (ask or flip).
    bool reactsToClicks() const;
    // A click as the user makes it: flips, or asks first.
    void toggle();
    // The thumb's place from 0 (off) to 1 (on), moving while it animates.
    double thumbPosition() const { return thumb_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // After the value changed by the user (after onChanged).
    void toggled(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void flip();
    void moveThumb();

    Params params_;
    bool ownerValue_;
    bool value_;
    double thumb_;
    double thumbFrom_ = 0;
    KitAnimation slide_;
};

} // namespace zentavo

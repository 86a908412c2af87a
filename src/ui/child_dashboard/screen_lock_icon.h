#pragma once

#include "foundation/value_stream_controller.h"

#include <QWidget>

namespace zentavo {

// The padlock over the child's picture: a red closed padlock while this PC's session is
// stopped, an open amber one while it runs. It follows the session engine's locked flag (the
// engine is what stops and starts the session on this PC); without an engine it shows locked.
class ScreenLockIcon : public QWidget {
    Q_OBJECT
public:
    explicit ScreenLockIcon(ValueStreamController<bool>* locked, QWidget* parent = nullptr);
    ~ScreenLockIcon() override;

    bool showsLocked() const { return locked_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool locked_ = true;
    ValueStreamController<bool>* source_ = nullptr;
    ValueStreamController<bool>::Handle listener_;
};

} // namespace zentavo

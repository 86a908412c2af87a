#pragma once

#include "model/device_usage_type.h"

#include <QColor>
#include <QWidget>

namespace zentavo {

// One card of the usage-kind carousel: the kind's title and subtitle in its colour, the longer
// description as markdown, and the kind's picture faint in the lower right corner, inside a
// white card outlined in the kind's colour. The chosen kind's card is fully opaque, the others
// faded; while no kind is chosen yet, every card is shown fully, none standing out.
class UsageTypeCard : public QWidget {
    Q_OBJECT

public:
    enum class Look { open, chosen, passedOver };

    explicit UsageTypeCard(DeviceUsageType type, QWidget* parent = nullptr);

    DeviceUsageType type() const { return type_; }
    void setLook(Look look);
    Look look() const { return look_; }
    bool isChosen() const { return look_ == Look::chosen; }

    // The kind's colour (opaque RGB) and picture.
    static QColor colourOf(DeviceUsageType type);
    static QString pictureOf(DeviceUsageType type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceUsageType type_;
    Look look_ = Look::open;
};

} // namespace zentavo

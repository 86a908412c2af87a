#pragma once

#include "model/device_usage_type.h"

#include <QColor>
#include <QWidget>

namespace zentavo {

// One card of the usage-kind carousel: the kind's title and subtitle in its colour, the longer
// description as markdown, and the kind's picture faint in the lower right corner, inside a
// white card outlined in the kind's colour. The chosen kind's card is fully opaque.
class UsageTypeCard : public QWidget {
    Q_OBJECT

public:
    explicit UsageTypeCard(DeviceUsageType type, QWidget* parent = nullptr);

    DeviceUsageType type() const { return type_; }
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }

    // The kind's colour (opaque RGB) and picture.
    static QColor colourOf(DeviceUsageType type);
    static QString pictureOf(DeviceUsageType type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceUsageType type_;
    bool chosen_ = false;
};

} // namespace zentavo

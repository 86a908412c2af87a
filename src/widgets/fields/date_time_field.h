#pragma once

#include "foundation/timestamp.h"
#include "widgets/fields/picker_field.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class TimeService;

// A read-only field for a moment: shows "—" or the friendly date and time, opens the localised
// date picker and then the time picker when tapped, and keeps and reports now with the picked
// day, hour and minute (seconds and milliseconds those of now). Days are those of the
// program's current zone.
class DateTimeField : public PickerField {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<Timestamp> value {};
        std::function<void(const Timestamp&)> onChanged {};
        std::optional<Timestamp> firstDate {};
        std::optional<Timestamp> lastDate {};
        std::optional<QMarginsF> contentPadding {};
        std::optional<QMargins> padding {};
        std::optional<QColor> fillColor {};
    };

    DateTimeField(Params params, const TimeService& timeService, QWidget* parent = nullptr);

    // `now` with the day of `day` and the hour and minute of `time`, in the current zone.
    static Timestamp combine(const QDateTime& now, QDate day, QTime time);

    std::optional<Timestamp> selected() const { return selected_; }
    // The owner's value on a rebuild: taken whenever it differs from the selection shown.
    void setValue(const std::optional<Timestamp>& value);
    QString shownText() const;

private:
    QCoro::Task<void> pick() override;

    Params params_;
    const TimeService& time_;
    std::optional<Timestamp> selected_;
};

} // namespace zentavo

#pragma once

#include "foundation/timestamp.h"
#include "widgets/fields/picker_field.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace zentavo {

class TimeService;

// A read-only field for a calendar day: shows the weekday and the friendly date (or the empty
// text), opens the localised date picker when tapped and keeps the picked day, midnight of it
// in the program's current zone, as a timestamp it reports. With `onClear` a clear icon shows
// while a day is set. Days are those of the current zone, never the operating system's.
class DateField : public PickerField {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        std::optional<QString> emptyText {};
        std::optional<Timestamp> value {};
        std::function<void(const Timestamp&)> onChanged {};
        // Its presence enables clearing.
        std::function<void()> onClear {};
        std::optional<Timestamp> firstDate {};
        std::optional<Timestamp> lastDate {};
    };

    // The days the picker offers and the one it opens on.
    struct PickerDays {
        QDate initial;
        QDate first;
        QDate last;
        bool operator==(const PickerDays&) const = default;
    };

    DateField(Params params, const TimeService& timeService, QWidget* parent = nullptr);

    // initial: the selection, else now; first: `firstDate`, else now; last: `lastDate`, else
    // now + 365 days; the range widened to take in the initial day. Days of the current zone.
    static PickerDays pickerDays(const std::optional<Timestamp>& selected,
        const std::optional<Timestamp>& firstDate, const std::optional<Timestamp>& lastDate,
        const QDateTime& now);
    // Midnight of `day` in the current zone.
    static Timestamp dayStart(QDate day);

    std::optional<Timestamp> selected() const { return selected_; }
    // The owner's value on a rebuild: taken whenever it differs from the selection shown.
    void setValue(const std::optional<Timestamp>& value);
    QToolButton* clearButton() const { return clear_; }
    QString shownText() const;
    // What a tap does.

private:
    QCoro::Task<void> pick() override;
    void showSelected();

    Params params_;
    const TimeService& time_;
    std::optional<Timestamp> selected_;
    QToolButton* clear_ = nullptr;
};

} // namespace zentavo

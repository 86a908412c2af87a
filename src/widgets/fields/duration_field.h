#pragma once

#include "widgets/fields/picker_field.h"
#include "widgets/state/testable.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

// A read-only field for a length of time in whole seconds, picked as hours and minutes on the
// 24-hour time picker (leftover seconds are dropped). A pick that differs is validated at once:
// an error shows under the field and nothing is reported; otherwise the seconds are reported.
// A value of a day or more shows as such but opens the picker at 23:59, and confirming that
// position unchanged reports nothing. A test step sets "H:MM" by calling onChanged directly and
// reads the owner's value.
class DurationField : public PickerField, public Testable {
    Q_OBJECT

public:
    using DurationValidator = std::function<std::optional<QString>(qint64 seconds)>;

    struct Params {
        std::optional<QString> label {};
        std::optional<QString> tooltip {};
        qint64 initValue = 0;
        std::function<void(qint64 seconds)> onChanged {};
        DurationValidator validator {};
        std::optional<QMargins> padding {};
    };

    explicit DurationField(Params params, QWidget* parent = nullptr);

    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    qint64 selectedSeconds() const { return hours_ * 3600LL + minutes_ * 60LL; }
    std::optional<QString> error() const { return error_; }
    // Where the picker opens for a selection: itself, or 23:59 for a day or more.
    static QTime pickerStart(int hours, int minutes);

    // The owner's value on a rebuild: recomputed when it differs from the one before; the
    // error stays until the next pick.
    void setValue(qint64 initValue);

    std::optional<QString> testValue() const override;
    bool setTestValue(const QVariant& value) override;
    std::optional<QString> testError() const override { return error_; }

private:
    QCoro::Task<void> pick() override;
    void show();

    Params params_;
    int hours_;
    int minutes_;
    std::optional<QString> error_;
};

} // namespace zentavo

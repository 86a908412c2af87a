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

class TimeService;

// A read-only field for a time of day given as "HH:mm" or "HH:mm:ss" text (only hours and
// minutes are read): shows the friendly time, opens the localised time picker when tapped and
// reports a picked time that differs in hour or minute. Its validator runs when the form
// validates. A test step sets "H:MM" by calling onChanged directly.
class TimeField : public PickerField, public Testable {
    Q_OBJECT

public:
    using TimeValidator = std::function<std::optional<QString>(const QTime&)>;

    struct Params {
        std::optional<QString> label {};
        std::optional<QString> tooltip {};
        QString value = QStringLiteral("00:00:00");
        std::function<void(const QTime&)> onChanged {};
        TimeValidator validator {};
        bool showIcon = false;
        std::optional<QMargins> padding {};
    };

    TimeField(Params params, const TimeService& timeService, QWidget* parent = nullptr);

    // The first two ":"-separated parts as hour and minute; a text without two numbers (or
    // with numbers outside a day) reads as 00:00.
    static QTime parse(const QString& text);

    QTime selected() const { return selected_; }
    // The owner's value on a rebuild: parsed anew when the text differs from the one before.
    void setValue(const QString& value);
    QString shownText() const;

    std::optional<QString> testValue() const override;
    bool setTestValue(const QVariant& value) override;
    std::optional<QString> testError() const override;

private:
    QCoro::Task<void> pick() override;

    Params params_;
    const TimeService& time_;
    QTime selected_;
};

} // namespace zentavo

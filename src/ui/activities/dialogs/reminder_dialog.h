#pragma once

#include "model/reminder.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace zentavo {

class InputField;
class RadioField;

// Picks one reminder for a scheduled activity: at the due time, 15, 30 or 60 minutes or
// 3 hours before it (those the schedule does not have yet), or a custom number of minutes or
// hours (1 to 99). Closes with the reminder (closedWith), or with nothing when cancelled.
class ReminderDialog : public QWidget {
    Q_OBJECT

public:
    enum class Dimension { MINUTES, HOURS };

    // The value standing for the custom line.
    static constexpr qint64 customValue = -2;
    static constexpr qint64 initialCustomValue = 10;
    static constexpr int customMaxCharacters = 2;

    explicit ReminderDialog(QList<Reminder> existingReminders, QWidget* parent = nullptr);
    ~ReminderDialog() override;

    // The view the schedule editor opens by name: {"reminders": the schedule's list}; the popup
    // closes with the Reminder, or nothing.
    static std::unique_ptr<ReminderDialog> makeNamed(const QVariantMap& arguments);
    // The five offered reminders, titled in the current language.
    static QList<Reminder> offeredReminders();
    static QString dimensionTitle(Dimension dimension);

    const QList<Reminder>& availableReminders() const { return available_; }
    qint64 selectedValue() const { return selected_; }
    qint64 customNumber() const { return custom_; }
    Dimension dimension() const { return dimension_; }
    const std::optional<QString>& validationError() const { return error_; }

    void select(qint64 value);
    void setDimension(Dimension dimension);
    // The save button: validates, then closes with the reminder; false when refused.
    bool save();
    void cancel();

Q_SIGNALS:
    // Once: the reminder, or nothing.
    void closedWith(std::optional<zentavo::Reminder> reminder);

private:
    QWidget* radioLine(const QString& title, qint64 value, const QString& id);
    QWidget* customRow();
    bool validate();
    void typed(const QString& text);
    void rerender();
    std::optional<Reminder> result() const;
    void finish(std::optional<Reminder> result);

    const QList<Reminder> reminders_;
    QList<Reminder> available_;
    qint64 selected_ = 0;
    qint64 custom_ = initialCustomValue;
    Dimension dimension_ = Dimension::MINUTES;
    std::optional<QString> error_;
    bool closed_ = false;

    QList<std::pair<qint64, RadioField*>> radios_;
    QWidget* customRow_ = nullptr;
    InputField* number_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

} // namespace zentavo

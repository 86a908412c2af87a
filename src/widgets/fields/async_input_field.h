#pragma once

#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class InputField;
class SpinnerWidget;

// A text field whose check runs asynchronously once the typing has paused for half a second
// (a timer of the clock source). While the check runs the form sees the "validation" text as
// the field's error, so it cannot pass; while typing, or once the check passed, no error; else
// the check's error. `changed` is emitted for a text that passed its check, and at once for an
// emptied field. A check that finishes after the text changed again is dropped.
class AsyncInputField : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 pauseMs = 500;
    // The check: an error text, or none for a text that passes.
    using Check = std::function<QCoro::Task<std::optional<QString>>(QString text)>;

    struct Params {
        QString id {};
        std::optional<QString> hint {};
        std::optional<QString> label {};
        std::optional<QString> tooltip {};
        QString value {};
        Check check {};
    };

    explicit AsyncInputField(Params params, QWidget* parent = nullptr);
    ~AsyncInputField() override;

    InputField* field() const { return field_; }
    bool isValidating() const { return validating_; }
    bool isTyping() const { return typing_; }
    bool isValid() const { return valid_; }
    // What the form sees for the field now.
    std::optional<QString> formError() const;

Q_SIGNALS:
    void changed(const QString& text);

private:
    void textChanged(const QString& text);
    QCoro::Task<void> validate(QString text, quint64 round);
    void refresh();

    Params params_;
    InputField* field_ = nullptr;
    SpinnerWidget* spinner_ = nullptr;
    TimerHandle pause_;
    bool validating_ = false;
    bool valid_ = false;
    bool typing_ = false;
    std::optional<QString> lastError_;
    // Each change starts a new round; a check's result counts only in its own round.
    quint64 round_ = 0;
};

} // namespace zentavo

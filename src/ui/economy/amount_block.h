#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace zentavo {

class InputField;
class RoundedBox;
class ZtIconButton;

// One currency's amount in the change-balance dialog: minus, the amount field and plus, then
// the new balance while the amount is not 0, and "reset". Minus stops at the lower bound (and
// for deposits and withdrawals is off at exactly "0"); plus has no stop, the validation catches
// amounts above the maximum. The field validates only when asked (on submit).
class AmountBlock : public QWidget {
    Q_OBJECT

public:
    enum class Kind { tokens, gems, money };
    static constexpr double maximum = 1000;

    AmountBlock(Kind kind, double lower, bool minusOffAtZero, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString text() const;
    void setText(const QString& text);
    // The text as a number; 0 when it is not one.
    double amount() const;
    // The new balance shown while the amount is not 0.
    // The new balance; one below zero (a withdrawal may take the balance there) says so, in red.
    void setPreview(const QString& newBalance, bool belowZero = false);
    bool validate();
    InputField* field() const { return field_; }

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> validation(const std::optional<QString>& text) const;
    void refresh();

    Kind kind_;
    double lower_;
    bool minusOffAtZero_;
    RoundedBox* box_;
    InputField* field_;
    ZtIconButton* minus_;
    QWidget* preview_;
    QLabel* newBalance_;
    QToolButton* reset_;
};

} // namespace zentavo

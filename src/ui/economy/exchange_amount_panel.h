#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zentavo {

class ExchangeState;
class InputField;

// The amounts of an exchange on the panel's picture: the most that can be given as a link
// ("tid_given_max") over the amount-given field ("tid_given_input"), and beside it the most
// received ("tid_res_max") over the result field ("tid_res_input"), hidden for spending. Both
// links fill both fields with the maxima. The parent's panel shows "—" for the maxima while no
// child is chosen; the child's always shows figures.
class ExchangeAmountPanel : public QWidget {
    Q_OBJECT

public:
    ExchangeAmountPanel(ExchangeState& state, bool childStyle, QWidget* parent = nullptr);

    // Labels, maxima and the result column as the state holds them.
    void refresh(bool childChosen);
    InputField* givenField() const { return given_; }
    InputField* resultField() const { return result_; }
    // Takes the keyboard focus off both fields.
    void unfocus();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* maxLink(const QString& id);

    ExchangeState& state_;
    bool childStyle_;
    QToolButton* givenMax_ = nullptr;
    QToolButton* resultMax_ = nullptr;
    InputField* given_ = nullptr;
    InputField* result_ = nullptr;
    QWidget* resultColumn_ = nullptr;
};

} // namespace zentavo

/*
 * Builds a framed line edit with an optional label, icons and an error line, and ties its text to
 * validation and callbacks. Once it is built, a change of the text, typed or set by code, reaches
 * textEdited(), which may validate and then reports to onChanged. validate() keeps the validator's
 * verdict in error_, while setErrorText() keeps the caller's message in params_; both end in
 * showError(), which updates the error line and the border.
 */
#include "widgets/input_field.h"

#include "widgets/formatter_validator.h"
#include "widgets/kit_icons.h"
#include "widgets/testable_wrapper.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace zentavo {

// The eased time is stretched over the weights' sum, 7, and each piece passed takes its weight
// off: an eased 3/7 gives 3, less 1 for the first piece leaves 2, the end of the second, so the
// offset is 8.
double InputField::shakeOffsetAt(double t)
{
    // Five linear pieces, weights 1, 2, 1.5, 1.5, 1, eased out as a whole.
    static const std::array<double, 6> points { 0, -8, 8, -6, 6, 0 };
    static const std::array<double, 5> weights { 1, 2, 1.5, 1.5, 1 };
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
    double at = eased * 7.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // The last piece takes whatever is left, so rounding in the subtractions cannot run past
        // the table.
        if (at <= weights[i] || i + 1 == weights.size()) {
            const double f = std::min(at / weights[i], 1.0);
            return points[i] + (points[i + 1] - points[i]) * f;
        }
        at -= weights[i];
    }
    return 0;
}

InputField::InputField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , frame_(new QFrame)
    , edit_(new QLineEdit)
    , errorLabel_(new QLabel)
    , shake_(this, 320, [this](double t) {
        // The frame rests at x 0, as the column has no left margin, so the offset serves directly
        // as its position.
        shakeOffset_ = t >= 1.0 ? 0.0 : shakeOffsetAt(t);
        frame_->move(qRound(shakeOffset_), frame_->y());
    })
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    frame_->setObjectName(QStringLiteral("input_frame"));
    frame_->setAttribute(Qt::WA_StyledBackground);
    frame_->setStyleSheet(QStringLiteral(
        "#input_frame { background: white; border: 1px solid #E5E7EB; border-radius: 16px; }"));
    auto* inner = new QHBoxLayout(frame_);
    const int vertical = params_.label ? 7 : 15;
    inner->setContentsMargins(12, vertical, 12, vertical);
    if (params_.prefixIcon)
        inner->addWidget(params_.prefixIcon);
    auto* textColumn = new QVBoxLayout;
    textColumn->setSpacing(0);
    if (params_.label) {
        auto* label = new QLabel(*params_.label);
        label->setObjectName(QStringLiteral("input_label"));
        label->setStyleSheet(QStringLiteral("color: rgba(55,65,81,0.7); font-size: 12px;"));
        textColumn->addWidget(label);
    }
    edit_->setFrame(false);
    edit_->setMaxLength(params_.maxLength);
    edit_->setReadOnly(params_.readOnly);
    edit_->setEchoMode(params_.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    if (params_.hint)
        edit_->setPlaceholderText(*params_.hint);
    // A read-only field with a tap action keeps the normal text colour, since it still responds.
    const bool greyed = params_.readOnly && !params_.onTap;
    edit_->setStyleSheet(QStringLiteral("background: transparent; font-size: 16px; color: %1;")
                             .arg(greyed ? QStringLiteral("rgba(71,71,71,0.5)") : QStringLiteral("#474747")));
    if (params_.inputFormatter)
        FormatterValidator::apply(edit_, *params_.inputFormatter);
    edit_->setText(params_.value);
    edit_->installEventFilter(this);
    textColumn->addWidget(edit_);
    inner->addLayout(textColumn, 1);
    // A suffix takes the place of the help icon, so a tooltip given along with one is not shown.
    if (params_.suffix) {
        inner->addWidget(params_.suffix);
    } else if (params_.tooltip) {
        auto* help = new QLabel;
        help->setPixmap(
            KitIcons::icon(KitIcons::Kind::Help, QColor::fromRgba(0xFF008CEA), 20).pixmap(20, 20));
        help->setToolTip(*params_.tooltip);
        inner->addWidget(help);
    }
    row->addWidget(frame_, 1);
    if (params_.trailing)
        row->addWidget(params_.trailing);
    column->addLayout(row);
    errorLabel_->setObjectName(QStringLiteral("input_error"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(QStringLiteral("color: #F8290D; font-size: 12px;"));
    column->addWidget(errorLabel_);
    // Connected after the first setText(), so the initial value neither counts as an edit nor
    // reaches onChanged.
    connect(edit_, &QLineEdit::textChanged, this, &InputField::textEdited);
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (params_.onFieldSubmitted)
            params_.onFieldSubmitted(text());
    });
    if (params_.autovalidateMode == AutovalidateMode::always)
        validate();
    else
        showError();
    TestableWrapper::wrapTestable(this, params_.id);
}

QString InputField::text() const
{
    return edit_->text();
}

void InputField::setText(const QString& text)
{
    edit_->setText(text);
}

void InputField::setObscureText(bool obscure)
{
    params_.obscureText = obscure;
    edit_->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

void InputField::setValue(const QString& value)
{
    // Only a read-only field follows its owner's value; an editable one keeps what was typed. The
    // comparison is with the last value given, not with the text shown.
    if (!params_.readOnly || value == params_.value)
        return;
    params_.value = value;
    // The text changes on the next turn of the event loop, so text() still returns the old one
    // until then. With this as the context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, this, [this, value] { edit_->setText(value); });
}

// Without a validator the field counts as valid. The result rests on the validator alone: a
// message from setErrorText() does not make it false.
bool InputField::validate()
{
    const Validator& active = params_.readOnly ? params_.readOnlyValidator : params_.validator;
    error_ = active ? active(text()) : std::nullopt;
    if (error_ && params_.shakeOnError)
        shake_.start();
    showError();
    return !error_;
}

void InputField::setErrorText(const std::optional<QString>& errorText)
{
    if (params_.errorText == errorText)
        return;
    params_.errorText = errorText;
    showError();
}

void InputField::showError()
{
    const std::optional<QString> shown = shownError();
    errorLabel_->setText(shown.value_or(QString()));
    errorLabel_->setVisible(shown.has_value());
    // This replaces the frame's whole style sheet, so a change to the background or radius must be
    // made here as well as in the constructor.
    frame_->setStyleSheet(
        QStringLiteral("#input_frame { background: white; border: 1px solid %1; border-radius: 16px; }")
            .arg(shown ? QStringLiteral("#F8290D") : QStringLiteral("#E5E7EB")));
}

void InputField::textEdited()
{
    // Text set by code in a field the user has not touched shows no error yet. Once a key press or
    // a change under focus has set interacted_, later changes validate even without focus.
    if (params_.autovalidateMode != AutovalidateMode::disabled && (interacted_ || edit_->hasFocus())) {
        interacted_ = true;
        validate();
    }
    if (!params_.onChanged)
        return;
    // The validator is asked again because error_ may be out of date when the step above was
    // skipped. A returned message means invalid text, which is then not reported.
    if (params_.notifyOnlyValid && params_.validator && params_.validator(text()))
        return;
    params_.onChanged(text());
}

bool InputField::setTestValue(const QVariant& value)
{
    if (params_.readOnly)
        return false;
    setText(value.toString());
    return true;
}

bool InputField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::MouseButtonRelease && params_.onTap)
        params_.onTap();
    // The filter runs before the edit handles the key, so the text change that key causes already
    // finds interacted_ set.
    if (watched == edit_ && event->type() == QEvent::KeyPress)
        interacted_ = true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

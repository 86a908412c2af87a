#include "widgets/fields/async_input_field.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "widgets/fields/input_field.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/waiting/spinner_widget.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int asyncFieldSpinnerSize = 50;
constexpr double hiddenOpacity = 0.01;
} // namespace

AsyncInputField::AsyncInputField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(params_.id + QStringLiteral("_async"));
    spinner_ = new SpinnerWidget(KitPalette::color(KitPalette::accentBlue), asyncFieldSpinnerSize / 2);
    auto* opacity = new QGraphicsOpacityEffect(spinner_);
    opacity->setOpacity(hiddenOpacity);
    spinner_->setGraphicsEffect(opacity);
    field_ = new InputField(InputField::Params {
                                .id = params_.id,
                                .label = params_.label,
                                .hint = params_.hint,
                                .tooltip = params_.tooltip,
                                .value = params_.value,
                                .onChanged = [this](const QString& text) { textChanged(text); },
                                .keyboardType = InputField::KeyboardType::emailAddress,
                                .validator = [this](const std::optional<QString>&) { return formError(); },
                                .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                                .suffix = spinner_,
                            },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field_);
}

AsyncInputField::~AsyncInputField()
{
    pause_.cancel();
}

std::optional<QString> AsyncInputField::formError() const
{
    if (validating_)
        return LocKey(QStringLiteral("app_constants"), QStringLiteral("validation")).text();
    if (typing_ || valid_)
        return std::nullopt;
    return lastError_;
}

void AsyncInputField::textChanged(const QString& text)
{
    ++round_;
    pause_.cancel();
    // A running check belongs to a text that is gone.
    validating_ = false;
    if (text.isEmpty()) {
        typing_ = false;
        valid_ = true;
        refresh();
        Q_EMIT changed(text);
        return;
    }
    typing_ = true;
    refresh();
    const quint64 round = round_;
    pause_ = ClockSource::singleShot(pauseMs, this, [this, text, round] {
        typing_ = false;
        validate(text, round).then([] {});
    });
}

QCoro::Task<void> AsyncInputField::validate(QString text, quint64 round)
{
    QPointer<AsyncInputField> self(this);
    validating_ = true;
    refresh();
    std::optional<QString> error;
    if (params_.check) {
        QCoro::Task<std::optional<QString>> checking = params_.check(text);
        error = co_await std::move(checking);
    }
    if (!self || round != round_)
        co_return;
    validating_ = false;
    lastError_ = error;
    valid_ = !error;
    refresh();
    if (valid_)
        Q_EMIT changed(text);
}

void AsyncInputField::refresh()
{
    if (auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(spinner_->graphicsEffect()))
        opacity->setOpacity(validating_ ? 1.0 : hiddenOpacity);
    // The shown error follows the state once the person has typed.
    if (!field_->text().isEmpty() || field_->currentError())
        static_cast<void>(field_->validate());
}

} // namespace zentavo

#include "moc_async_input_field.cpp"

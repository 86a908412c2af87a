/*
 * Edits one CustomDuration through unit radios and two number fields, and applies it as at most
 * one filter pair. Each edit builds a new value with copyWith() and passes through changed(),
 * which also keeps it in the menu for a rebuilt popup. Validation runs at opening and on apply,
 * not while typing, so half-typed bounds raise no message. A failed check leaves the popup open,
 * and a passed one goes on to TableFilterParts.
 */
#include "widgets/table/duration_popup.h"

#include "foundation/loc_key.h"
#include "foundation/text_input_formatter.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// Builds one bound's field; key serves both as the tail of the widget id and as the name of the
// label's text. At most three characters fit, so 999 is the largest bound that can be typed.
InputField* boundField(const char* key, qint64 value, std::function<void(qint64)> onValue, QWidget* parent)
{
    return new InputField(InputField::Params { .id = QStringLiteral("global::") + QString::fromLatin1(key),
                              .label = LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text(),
                              .value = QString::number(value),
                              .onChanged =
                                  [onValue = std::move(onValue)](const QString& text) {
                                      bool ok = false;
                                      // "12" reports 12, while an empty text leaves ok false and
                                      // reports nothing, so the stored bound can differ from an
                                      // emptied field.
                                      const qint64 parsed = text.toLongLong(&ok);
                                      // An empty field or a lone minus sign keeps the last value.
                                      if (ok)
                                          onValue(parsed);
                                  },
                              .inputFormatters = { FilteringTextInputFormatterExtension::digitsAny() },
                              .maxLength = 3 },
        parent);
}
} // namespace

// The starting bounds 1 and 2 already pass validate(), so picking MINS first gives a usable filter
// of 1 to 2.
DurationPopup::DurationPopup(Params params, CustomMenu& menu, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , menu_(&menu)
    , selected_(1, 2, DurationType::ANY)
{
    setObjectName(QStringLiteral("duration_popup"));
    // An unapplied choice kept by changed() comes before the applied filter. The cast gives null
    // when the menu holds nothing or another type, and the applied pair counts only if it holds a
    // duration.
    if (const auto* kept = std::any_cast<CustomDuration>(&menu.selectedValue()))
        selected_ = *kept;
    else if (params_.current && params_.current->last().isDuration())
        selected_ = params_.current->last().duration();
    // A kept choice may be invalid, since changed() stores it unchecked. With 5 and 2 kept, the
    // reopened popup shows its message at once through the refresh() at the end.
    error_ = validate(selected_);

    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new PlainLabel(params_.title.value_or(QString()), this);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    column->addWidget(heading);
    auto* units = new QWidget(this);
    auto* unitRow = new QHBoxLayout(units);
    unitRow->setContentsMargins(0, 0, 0, 0);
    for (const DurationType type : enumValues<DurationType>()) {
        auto* radio
            = new RadioWidgetField(RadioWidgetField::Params { .value = selected_.durationType() == type,
                                       .onChanged =
                                           [this, type](bool) {
                                               // Copies from selected_ as it is at the click, so
                                               // bounds typed earlier survive a change of unit.
                                               changed(selected_.copyWith({ .durationType = type }));
                                               refresh();
                                           },
                                       .text = valueName(type) },
                units);
        radios_.append({ type, radio });
        unitRow->addWidget(radio, 1);
    }
    column->addWidget(units);
    bounds_ = new QWidget(this);
    auto* boundRow = new QHBoxLayout(bounds_);
    boundRow->setContentsMargins(0, 0, 0, 0);
    // The bound callbacks skip refresh(), so an error already shown stays until the next unit
    // change or apply redraws it, and error_ itself changes only in apply().
    boundRow->addWidget(boundField(
        "min", selected_.min(), [this](qint64 v) { changed(selected_.copyWith({ .min = v })); }, bounds_));
    boundRow->addWidget(new PlainLabel(QStringLiteral("⇄"), bounds_));
    boundRow->addWidget(boundField(
        "max", selected_.max(), [this](qint64 v) { changed(selected_.copyWith({ .max = v })); }, bounds_));
    column->addWidget(bounds_);
    errorLabel_ = new PlainLabel(this);
    errorLabel_->setObjectName(QStringLiteral("duration_popup_error"));
    errorLabel_->setStyleSheet(QStringLiteral("color:#E02424;"));
    column->addWidget(errorLabel_);
    column->addWidget(TableFilterParts::cancelApplyRow(
        this,
        [this] {
            if (menu_)
                menu_->hideOverlay();
        },
        [this] { apply(); }, true));
    // Runs last because it uses the radios, the bounds row and the error label built above.
    refresh();
}

// Signs are checked before order, and the first failure wins: -1 and -2 give the min message, 5
// and 2 the order message. Equal bounds such as 3 and 3 pass, which suits an inclusive range.
std::optional<QString> DurationPopup::validate(const CustomDuration& duration)
{
    if (duration.min() < 0)
        return QStringLiteral("Min value must be ≥ 0");
    if (duration.max() < 0)
        return QStringLiteral("Max value must be ≥ 0");
    if (duration.max() < duration.min())
        return QStringLiteral("Min value must be ≤ Max value");
    return std::nullopt;
}

void DurationPopup::changed(const CustomDuration& duration)
{
    // Stored even when invalid, so that a rebuilt popup shows what the user last entered.
    selected_ = duration;
    if (menu_)
        menu_->setSelectedValue(selected_);
}

void DurationPopup::refresh()
{
    for (const auto& [type, radio] : radios_)
        radio->setValue(selected_.durationType() == type);
    // ANY only hides the bounds; their values stay in selected_ and return when a unit is chosen.
    bounds_->setVisible(selected_.durationType() != DurationType::ANY);
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
}

void DurationPopup::apply()
{
    // Checked again here because edits since the last check did not touch error_.
    error_ = validate(selected_);
    if (error_) {
        refresh();
        return;
    }
    // Stays empty for ANY, so applying then passes on no pair.
    QList<TableFilter> pairs;
    if (selected_.durationType() != DurationType::ANY)
        pairs.append(TableFilter(params_.title.value_or(QString()), FilterValue(selected_)));
    TableFilterParts::applyAndClose(menu_, params_.onApply, pairs);
}

} // namespace zentavo

#include "moc_duration_popup.cpp"

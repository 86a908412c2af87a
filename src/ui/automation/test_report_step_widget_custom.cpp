/*
 * Turns one step of a report into a row: the status icon at the left, and beside it a column with
 * the error, the kind with its duration, and the values. The values are first pruned by two
 * functions that call each other, prunedValues() for a map and prunedValue() for a single value,
 * so that nested objects are cleaned from the inside out. The widget keeps its own copy of the
 * step and is filled once, in the constructor.
 */
#include "ui/automation/test_report_step_widget_custom.h"

#include "ui/automation/test_report_look.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <optional>

namespace zentavo {

namespace {

// The value with what is pruned taken out of its objects; none when it is pruned itself. A list
// is kept as it is unless it is empty.
std::optional<DocumentValue> prunedValue(const DocumentValue& value)
{
    // Lists are not searched: one holding nothing but a null is not empty and is kept whole.
    if (value.isNull() || (value.isList() && value.toList().isEmpty()))
        return std::nullopt;
    if (value.isMap()) {
        // Goes back through prunedValues() for the nested map, so the inner objects are settled
        // before this one is judged. For a: { b: null, c: [] } both inner entries go, the object
        // is left empty, and a is dropped with it.
        const DocumentMap kept = TestReportStepWidgetCustom::prunedValues(value.toMap());
        return kept.isEmpty() ? std::nullopt : std::optional<DocumentValue>(DocumentValue(kept));
    }
    return value;
}

QString stepValueText(const DocumentValue& value)
{
    return value.isText() ? value.toText() : value.toString();
}

} // namespace

// The body must read step_ and not step, which has been moved from by the time it runs.
TestReportStepWidgetCustom::TestReportStepWidgetCustom(TestReportStep step, QWidget* parent)
    : QWidget(parent)
    , step_(std::move(step))
{
    setObjectName(QStringLiteral("tid_report_step_") + step_.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const bool failed = step_.error.has_value() && !step_.error->isEmpty();
    row->addWidget(TestReportLook::statusIcon(!failed, 24, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    if (step_.error) {
        auto* error = new PlainLabel(*step_.error, this);
        error->setObjectName(QStringLiteral("tid_report_step_error"));
        error->setWordWrap(true);
        error->setTextInteractionFlags(Qt::TextSelectableByMouse);
        KitTextStyle::regular(14, TestReportLook::failed()).applyTo(error);
        column->addWidget(error);
    }
    auto* head = new QHBoxLayout;
    auto* id = new PlainLabel(step_.id, this);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(id);
    head->addWidget(id, 1);
    auto* duration = new PlainLabel(durationText(step_), this);
    duration->setObjectName(QStringLiteral("tid_report_step_duration"));
    KitTextStyle::regular(14, KitPalette::color(KitPalette::labelGrey)).applyTo(duration);
    head->addWidget(duration);
    column->addLayout(head);
    // When pruning leaves nothing, no lines are added and the row ends with its kind and duration.
    // A nested object that survives takes a single line, as its toString() text.
    const DocumentMap values = prunedValues(step_.values);
    for (const auto& [key, value] : values) {
        auto* line = new PlainLabel(key + QStringLiteral(": ") + stepValueText(value), this);
        line->setObjectName(QStringLiteral("tid_report_step_value"));
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->setFont(TestReportLook::monospace(14));
        column->addWidget(line);
    }
    // The column takes all the width beside the icon, which gives the wrapped labels their room.
    row->addLayout(column, 1);
}

DocumentMap TestReportStepWidgetCustom::prunedValues(const DocumentMap& values)
{
    DocumentMap kept;
    for (const auto& [key, value] : values) {
        // Entries keep their keys, and the map passed in is not changed; step_ therefore still
        // holds the full values.
        if (const std::optional<DocumentValue> pruned = prunedValue(value))
            kept.insert(key, *pruned);
    }
    return kept;
}

QString TestReportStepWidgetCustom::durationText(const TestReportStep& step)
{
    const qint64 ms = step.endMs ? *step.endMs - step.startMs : 0;
    // The fixed English locale keeps the comma grouping whatever the system's language: a start at
    // 1000 and an end at 2234 give "1,234ms".
    return QLocale(QLocale::English).toString(ms) + QStringLiteral("ms");
}

} // namespace zentavo

#include "moc_test_report_step_widget_custom.cpp"

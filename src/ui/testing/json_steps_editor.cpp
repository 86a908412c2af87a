/*
 * Shows a list of steps as JSON text and turns edits back into a list. The constructor keeps both
 * the list and its text; current() returns the kept list while the text matches, and otherwise
 * what decode() makes of it. Every edit passes through onTextChanged(), which updates the validity
 * and the error line and emits only when there is a list. The owner connects to stepsChanged first
 * and then calls reportCurrent() for the opening value.
 */
#include "ui/testing/json_steps_editor.h"

#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

} // namespace

JsonStepsEditor::JsonStepsEditor(const DocumentList& steps, QWidget* parent)
    : QWidget(parent)
    , opened_(steps)
{
    try {
        openedText_ = QString::fromUtf8(JsonCodec::serialize(DocumentValue(steps), true));
    } catch (const FormatError&) {
        // Not finite numbers have no JSON text: nothing of them is shown, and nothing saved.
    }
    setObjectName(QStringLiteral("tid_automation_steps_editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("tid_automation_steps_json"));
    edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit_->setTabChangesFocus(true);
    edit_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;border:1px solid %2;border-radius:8px;"
                                        "padding:6px;color:%3;}")
                             .arg(KitPalette::color(KitPalette::captionTop).name(),
                                 KitPalette::color(KitPalette::outline).name(),
                                 KitPalette::color(KitPalette::darkText).name()));
    edit_->setPlainText(openedText_.value_or(QString()));
    column->addWidget(edit_, 1);
    error_ = new PlainLabel(_loc(QStringLiteral("automation_steps_invalid")), this);
    error_->setObjectName(QStringLiteral("tid_automation_steps_invalid"));
    error_->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::errorRed)).applyTo(error_);
    // Validity follows from whether the steps could be written as text, so an empty list opens as
    // valid.
    valid_ = openedText_.has_value();
    error_->setVisible(!valid_);
    column->addWidget(error_);
    // Connected last, so that setPlainText() above does not reach onTextChanged() while error_ is
    // still null.
    connect(edit_, &QPlainTextEdit::textChanged, this, &JsonStepsEditor::onTextChanged);
}

// Broken JSON and well-formed JSON of another kind both give none: "{}" is refused, while "[]"
// gives an empty list, which is a value and not a failure.
std::optional<DocumentList> JsonStepsEditor::decode(const QString& text)
{
    try {
        const DocumentValue value = JsonCodec::parse(text.toUtf8());
        if (value.isList())
            return value.toList();
    } catch (const FormatError&) {
    }
    return std::nullopt;
}

std::optional<DocumentList> JsonStepsEditor::current() const
{
    const QString text = edit_->toPlainText();
    // The comparison is exact. One added space makes the text go through decode(), and removing it
    // again brings back the opened steps.
    if (openedText_ && text == *openedText_)
        return opened_;
    return decode(text);
}

void JsonStepsEditor::reportCurrent()
{
    if (const std::optional<DocumentList> steps = current())
        Q_EMIT stepsChanged(*steps);
}

void JsonStepsEditor::onTextChanged()
{
    const std::optional<DocumentList> steps = current();
    // Set before the signal, so a receiver that asks isValid() gets the answer for the same text.
    valid_ = steps.has_value();
    error_->setVisible(!valid_);
    if (steps)
        Q_EMIT stepsChanged(*steps);
}

} // namespace zentavo

#include "moc_json_steps_editor.cpp"

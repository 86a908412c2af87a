/*
 * Collects a web address in a line edit and hands it to the callback given at construction. The
 * address is kept in address_ as it is typed. Enter and the button both lead to submit, which
 * closes the popup around the sheet first and then calls the callback. Nothing is checked here: an
 * empty address is handed over too, and the receiver has to deal with it.
 */
#include "widgets/fields/markdown_modal_input_url.h"

#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zentavo {

MarkdownModalInputUrl::MarkdownModalInputUrl(
    int selectionStart, int selectionEnd, std::function<void(const QString&)> onSubmitted, QWidget* parent)
    : QWidget(parent)
    , selectionStart_(selectionStart)
    , selectionEnd_(selectionEnd)
    , onSubmitted_(std::move(onSubmitted))
{
    setObjectName(QStringLiteral("markdown_modal_input_url"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(12);
    auto* title = new PlainLabel(QStringLiteral("Please provide a URL here."), this);
    title->setObjectName(QStringLiteral("markdown_url_title"));
    title->setMargin(8);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("markdown_url_field"));
    field_->setPlaceholderText(QStringLiteral("Input your url."));
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(field_);
    field_->setStyleSheet(
        QStringLiteral("QLineEdit{border:1px solid black;border-radius:16px;padding:12px 14px;}"));
    // address_ starts empty like the field and follows each change, so address() and submit()
    // never read the widget.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { address_ = text; });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(field_);
    auto* example = new PlainLabel(QStringLiteral("For example: https://www.example.com"), this);
    example->setObjectName(QStringLiteral("markdown_url_example"));
    KitTextStyle::regular(12, KitPalette::label()).applyTo(example);
    column->addWidget(example);
    submit_ = new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("modal_url_input_submit"),
            .onPressed = [this] { submit(); },
            .styles = ButtonStyles::PRIMARY(),
            .text = QStringLiteral("Submit"),
            .width = 200,
        },
        this);
    column->addWidget(submit_, 0, Qt::AlignHCenter);
}

void MarkdownModalInputUrl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked for on showing rather than in the constructor, when the sheet is not yet visible in a
    // window and could not hold the focus.
    field_->setFocus(Qt::PopupFocusReason);
}

void MarkdownModalInputUrl::submit()
{
    // The sheet closes first; it goes after this event, so what follows may still use it.
    const QString address = address_;
    // Callback and address are copied before the close, so nothing after it reads a member and the
    // callback outlives the sheet if need be.
    const std::function<void(const QString&)> onSubmitted = onSubmitted_;
    BlurredPopup::close(this);
    // Calling an empty std::function throws, so a sheet made without a callback just closes.
    if (onSubmitted)
        onSubmitted(address);
}

} // namespace zentavo

#include "moc_markdown_modal_input_url.cpp"

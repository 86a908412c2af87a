#include "ui/learning_cards/elaborate_dialog.h"

#include "foundation/loc_key.h"
#include "services/learning_cards_service.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int feedbackMinLines = 2;
constexpr int feedbackMaxLines = 7;
constexpr int feedbackWidth = 480;

LocKey feedbackKey(const char* key)
{
    return LocKey(LearningCardsService::cardsPage, QString::fromLatin1(key));
}

} // namespace

ElaborateDialog::ElaborateDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ElaborateDialog"));
    setMinimumWidth(feedbackWidth);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const LocKey fieldName = feedbackKey("feedback_elaborate_fieldname");
    auto* label = new PlainLabel(fieldName.text());
    KitTextStyle::boldFace(14, KitPalette::label()).applyTo(label);
    column->addWidget(label);
    field_ = new InputField(InputField::Params {
        .id = fieldName.joinedKey(),
        .hint = feedbackKey("feedback_elaborate_hint").text(),
        .onChanged = [this](const QString& text) { feedback_ = text; },
        .minLines = feedbackMinLines,
        .maxLines = feedbackMaxLines,
    });
    column->addWidget(field_);

    auto* dialog = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = feedbackKey("feedback_elaborate_title").text(),
        .child = content,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            BlurredPopup::close(this, QVariant(feedback_));
            co_return Outcome<void>::success();
        },
        .saveText = feedbackKey("send_feedback").text(),
        .showCancel = true,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
}

} // namespace zentavo

#include "moc_elaborate_dialog.cpp"

/*
 * Edits a survey's localisation key and its enabled switch, with a live preview of the text behind
 * the key. survey_ is the working copy: each change builds a new Survey from its fields and then
 * calls updState(). validate() keeps its message in error_, and build() draws both the preview and
 * that message from the current state. Nothing is stored here: saving emits the survey and closes
 * the popup with true, and deleting is left to the handler given to the constructor.
 */
#include "ui/surveys/survey_dialog.h"

#include "foundation/loc_key.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/dialog_right_action.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("surveys"))
{
    return LocKey(page, key).text();
}

void clearPreview(QVBoxLayout* layout)
{
    // takeAt() hands over the item but not the widget it shows, so both are deleted. This suits a
    // layout whose widgets were added directly; those inside a nested layout would stay behind.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The name serves as object name and as style selector, which keeps the border off the widgets
// inside the frame.
QFrame* bordered(const QString& name, int radius, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid %2;border-radius:%3px;}")
                           .arg(name, KitPalette::color(KitPalette::border).name())
                           .arg(radius));
    return box;
}

Survey::Fields editableFields(const Survey& survey)
{
    // Only the fields listed here survive an edit. One that is added to Survey and left out here
    // would fall back to its default with the first change in the dialog.
    return Survey::Fields { .id = survey.id(),
        .mapKey = survey.mapKey(),
        .enabled = survey.enabled(),
        .createdAt = survey.createdAt(),
        .createdBy = survey.createdBy() };
}

} // namespace

// given_ keeps the survey as it was passed in, while the edits go to survey_, which starts as a
// copy of it or as a default Survey when there is none.
SurveyDialog::SurveyDialog(
    std::optional<Survey> survey, DeleteHandler onDelete, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , given_(std::move(survey))
    , onDelete_(std::move(onDelete))
    , survey_(given_.value_or(Survey()))
{
    setObjectName(QStringLiteral("SurveyDialog"));
    setMinimumWidth(520);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);
    const QString label = _loc(QStringLiteral("localisation_name"), QStringLiteral("super_admin"));
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("super_admin::localisation_name"),
        .label = label,
        .hint = QStringLiteral("surveys::feature_priority"),
        .value = survey_.mapKey(),
        .onChanged = [this](const QString& text) { onLocKeyChanged(text); },
    }));
    auto* enabled = new SwitchTextField(SwitchTextField::Params {
        .value = survey_.enabled(),
        .onChanged =
            [this](bool on) {
                Survey::Fields f = editableFields(survey_);
                f.enabled = on;
                survey_ = Survey(f);
                updState();
            },
        .title = _loc(QStringLiteral("available_to_users")),
        .description = _loc(QStringLiteral("users_can_vote_while_enabled")),
    });
    enabled->setObjectName(QStringLiteral("tid_survey_enabled"));
    column->addWidget(enabled);
    column->addSpacing(20);
    // A layout of its own, so that the preview can be emptied and refilled without disturbing the
    // fields above it or the error below.
    preview_ = new QVBoxLayout;
    preview_->setSpacing(8);
    column->addLayout(preview_);
    errorLabel_ = new PlainLabel(content);
    errorLabel_->setObjectName(QStringLiteral("tid_survey_error"));
    KitTextStyle::regular(12, KitPalette::color(KitPalette::errorRed)).applyTo(errorLabel_);
    errorLabel_->hide();
    column->addSpacing(12);
    column->addWidget(errorLabel_);
    column->addStretch(1);

    QList<DialogRightAction> actions;
    if (!isNew()) {
        actions.append(DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::red), 24),
            .role = DialogRightAction::IconRole::Delete,
            .label = _loc(QStringLiteral("delete"), QStringLiteral("global")),
            .onTap = [this] { onDeleteSurvey(); },
        });
    }
    auto* head = new BasicDialogHead(BasicDialogHead::Params {
        .title = _loc(isNew() ? QStringLiteral("add_survey") : QStringLiteral("edit_survey")),
        .child = content,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Checked again on saving, since the key may not have been touched since the dialog
            // opened. The signal goes out before the popup closes. Closing with true tells a save
            // from a cancel, which passes no value.
            if (validate()) {
                Q_EMIT saved(survey_);
                BlurredPopup::close(this, QVariant(true));
            } else {
                updState();
            }
            co_return Outcome<void>::success();
        },
        .onCancel = [this] { BlurredPopup::close(this); },
        .saveText = _loc(isNew() ? QStringLiteral("add") : QStringLiteral("save"), QStringLiteral("global")),
        .id = QStringLiteral("survey"),
        .rightActions = actions,
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(head);
    // Comes last because it uses preview_ and errorLabel_; it gives a survey opened for editing
    // its preview before anything is typed.
    build();
}

QCoro::Task<void> SurveyDialog::postInit()
{
    co_return;
}

bool SurveyDialog::hasValidMapKey(const QString& mapKey)
{
    // "surveys::feature_priority" splits into two filled parts and passes. "surveys" gives one
    // part, "a::b::c" three and "::b" an empty first one, and all of these fail.
    const QStringList parts = mapKey.split(QStringLiteral("::"));
    return parts.size() == 2 && !parts.at(0).trimmed().isEmpty() && !parts.at(1).trimmed().isEmpty();
}

bool SurveyDialog::validate()
{
    if (!hasValidMapKey(survey_.mapKey()))
        return false;
    // None or one option fails, two are enough. The message waits in error_ until build() shows
    // it.
    if (survey_.options().size() < 2) {
        error_ = _loc(QStringLiteral("at_least_two_options_error"));
        return false;
    }
    // Clears the message of an earlier failure, or it would stay on show beside a survey that is
    // now valid.
    error_.reset();
    return true;
}

void SurveyDialog::onLocKeyChanged(const QString& text)
{
    Survey::Fields f = editableFields(survey_);
    // Spaces around a pasted key are dropped. The new survey must be in place before validate()
    // runs, because that reads survey_ and not the text.
    f.mapKey = text.trimmed();
    survey_ = Survey(f);
    validate();
    updState();
}

QCoro::Task<void> SurveyDialog::onDeleteSurvey()
{
    if (!onDelete_)
        co_return;
    // The dialog may be destroyed while the handler is awaited. The guarded pointer then turns
    // null, and it is checked after the wait before this is used again.
    QPointer<SurveyDialog> self(this);
    QCoro::Task<bool> deleting = onDelete_();
    const bool deleted = co_await std::move(deleting);
    // A handler that answers false leaves the dialog open. Otherwise it closes without a value,
    // just as on cancel.
    if (deleted && self)
        BlurredPopup::close(this);
}

void SurveyDialog::drawPreview()
{
    // Emptied before the key is checked, so a key that has become malformed leaves no old preview
    // standing.
    clearPreview(preview_);
    const QString key = survey_.mapKey();
    if (!hasValidMapKey(key))
        return;
    // The error label's parent is the content widget, which the constructor keeps in no field of
    // its own.
    QWidget* owner = errorLabel_->parentWidget();
    const QString text = survey_.content();
    // A content equal to the key counts as not found, just like an empty one: the notice is shown
    // instead of a preview that would only repeat the key.
    if (text.isEmpty() || text == key) {
        QFrame* box = bordered(QStringLiteral("survey_preview_missing"), 10, owner);
        auto* row = new QVBoxLayout(box);
        auto* missing = new PlainLabel(_loc(QStringLiteral("localization_not_found_message")), box);
        missing->setWordWrap(true);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(missing);
        row->addWidget(missing);
        preview_->addWidget(box);
        return;
    }
    auto* caption = new PlainLabel(_loc(QStringLiteral("preview")), owner);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(caption);
    preview_->addWidget(caption);
    QFrame* box = bordered(QStringLiteral("survey_preview"), 12, owner);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(new MarkdownText(MarkdownText::Params { .text = survey_.body() }, box));
    column->addSpacing(8);
    const QStringList options = survey_.options();
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Drawn much like the answer rows of a survey card, but without a tap area, so the preview
        // cannot cast a vote.
        QFrame* line = bordered(QStringLiteral("survey_preview_option"), 10, box);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(MaterialIconFont::label(
            MaterialGlyph::radioButtonUnchecked, KitPalette::color(KitPalette::accentBlue), 18, line));
        auto* option = new PlainLabel(options.at(i), line);
        option->setObjectName(QStringLiteral("tid_preview_option_") + QString::number(i));
        row->addWidget(option, 1);
        column->addWidget(line);
    }
    preview_->addWidget(box);
}

void SurveyDialog::build()
{
    drawPreview();
    // The label is hidden, not just emptied, so that it takes up no line while there is no error.
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));
}

} // namespace zentavo

#include "moc_survey_dialog.cpp"

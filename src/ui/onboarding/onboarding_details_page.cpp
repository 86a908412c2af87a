/*
 * Builds the form for the parent's names and the list of answers on how they heard of the program,
 * and reports edits as signals without storing them. The names are taken from the record once, at
 * construction, and not refreshed here afterwards. The ticks can be set again at any time through
 * setSources, which finds each box's answer in a property the constructor left on it.
 */
#include "ui/onboarding/onboarding_details_page.h"

#include "foundation/validators.h"
#include "ui/onboarding/onboarding_texts.h"
#include "ui/onboarding/user_source.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

OnboardingDetailsPage::OnboardingDetailsPage(
    const OnboardingEntity& record, const QStringList& sources, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OnboardingDetailsPage"));
    using namespace OnboardingTexts;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(title(text("add_details_step_title")));
    column->addWidget(subtitle(text("add_details_step_subtitle")));
    const QColor iconColour = baseTheme().colorScheme().primary;
    // A record without a nickname starts the field empty, and the required validator covers that
    // case. The family name below is treated the same way.
    nickname_ = new InputField(InputField::Params {
        .id = testId("your_name_suggestion"),
        .label = text("your_name_suggestion"),
        .value = record.nickname().value_or(QString()),
        .onChanged = [this](const QString& value) { Q_EMIT nicknameChanged(value); },
        .keyboardType = InputField::KeyboardType::name,
        .validator = Validators::required(text("non_valid_name_msg", "onboarding_validation")),
        .prefixIcon = MaterialIconFont::label(MaterialGlyph::person, iconColour, 22),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(nickname_);
    familyName_ = new InputField(InputField::Params {
        .id = testId("your_surname_suggestion"),
        .label = text("your_surname_suggestion"),
        .value = record.familyName().value_or(QString()),
        .onChanged = [this](const QString& value) { Q_EMIT familyNameChanged(value); },
        .keyboardType = InputField::KeyboardType::name,
        .validator = Validators::required(text("non_valid_surname_msg", "onboarding_validation")),
        .prefixIcon = MaterialIconFont::label(MaterialGlyph::group, iconColour, 22),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    column->addWidget(familyName_);
    column->addWidget(subtitle(text("how_did_you_hear_source")));
    // There is one box per value of the enum, in the order enumValues gives, so a new value also
    // needs a text under its user_source_ key.
    for (UserSource source : enumValues<UserSource>()) {
        const QString name = valueName(source);
        const QString key = QStringLiteral("user_source_") + name;
        // The lambda copies name because the loop variable is gone by the time the box is ticked.
        // The Latin-1 bytes made for the text lookup are a temporary that lasts until this whole
        // statement ends, long enough for the call.
        auto* box = new CheckboxTextField(CheckboxTextField::Params {
            .value = sources.contains(name),
            .onChanged = [this, name](bool ticked) { Q_EMIT sourceToggled(name, ticked); },
            .text = OnboardingTexts::text(key.toLatin1().constData()),
            .textStyle = KitTextStyle::regular(14, KitPalette::color(KitPalette::white)),
            .borderColor = KitPalette::color(KitPalette::white),
        });
        box->setObjectName(QStringLiteral("page_login::") + key);
        // Ties the box to its answer for setSources; the property name must stay the same in both
        // places.
        box->setProperty("source", name);
        boxes_.append(box);
        column->addWidget(box);
    }
    column->addStretch(1);
}

// Sets all the boxes, so an answer missing from the list is unticked and an empty list clears them
// all. A name that matches no box is ignored.
void OnboardingDetailsPage::setSources(const QStringList& sources)
{
    for (CheckboxTextField* box : boxes_)
        box->setValue(sources.contains(box->property("source").toString()));
}

} // namespace zentavo

#include "moc_onboarding_details_page.cpp"

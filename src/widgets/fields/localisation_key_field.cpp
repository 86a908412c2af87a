/*
 * Builds a tinted box with an input field over a word-wrapped value line, and keeps that line in
 * step with the key as it is typed. The constructor and each change reported by the field go
 * through showValue, which hides the line for a blank key and otherwise fills it from valueText.
 * The caller's callback runs after the line has been refreshed.
 */
#include "widgets/fields/localisation_key_field.h"

#include "foundation/loc_key.h"
#include "widgets/fields/input_field.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr double tintOpacity = 0.12;
constexpr int markerSize = 20;
} // namespace

LocalisationKeyField::LocalisationKeyField(Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("localisation_key_field"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the tint and the rounded corners stay on the box and do
    // not spread to the field and label inside it.
    setStyleSheet(QStringLiteral("#localisation_key_field { background: %1; border-radius: 8px; }")
                      .arg(KitPalette::withAlpha(KitPalette::amber, tintOpacity).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    const LocKey label(params.labelPage, params.labelKey);
    field_ = new InputField(InputField::Params {
        .id = label.joinedKey(),
        .label = label.text(),
        .value = params.value,
        .onChanged =
            [this, onChanged = std::move(params.onChanged)](const QString& key) {
                // This uses valueLine_, which is created after the field, so it relies on no
                // change being reported while the field is being built.
                showValue(key);
                if (onChanged)
                    onChanged(key);
            },
    });
    column->addWidget(field_);
    valueLine_ = new PlainLabel;
    valueLine_->setObjectName(QStringLiteral("localisation_key_value"));
    valueLine_->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(valueLine_);
    column->addWidget(valueLine_);
    showValue(params.value);
}

QWidget* LocalisationKeyField::marker(QWidget* parent)
{
    QLabel* icon = MaterialIconFont::label(
        MaterialGlyph::autoFixHigh, KitPalette::color(KitPalette::amber), markerSize, parent);
    icon->setObjectName(QStringLiteral("localisation_marker"));
    return icon;
}

QString LocalisationKeyField::valueText(const QString& key)
{
    return QStringLiteral("Value: ") + LocKey::fromMapKey(key).text();
}

void LocalisationKeyField::showValue(const QString& key)
{
    // A key of spaces only counts as blank. Trimming serves this test alone: any other key is
    // looked up exactly as typed.
    const bool blank = key.trimmed().isEmpty();
    valueLine_->setVisible(!blank);
    valueLine_->setText(blank ? QString() : valueText(key));
}

} // namespace zentavo

#include "moc_localisation_key_field.cpp"

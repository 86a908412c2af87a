/*
 * Lays out one child's editor and turns what the user does there into signals that carry the
 * child's id; the card keeps no copy of the child beyond that id. The constructor builds the rows
 * from top to bottom and finishes by calling update, which fills in whatever depends on the
 * record's current state or on the child's place in the list. Later changes to the record come
 * back through update too, so an edit travels out as a signal and returns as a value to show. The
 * name text is the exception: it is set at construction and never rewritten here.
 */
#include "ui/onboarding/onboarding_child_card.h"

#include "foundation/int_extensions.h"
#include "foundation/validators.h"
#include "model/onboarding_entity.h"
#include "ui/onboarding/onboarding_texts.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Both bounds are inclusive. An age outside them, other than the not-applicable value, leaves the
// dropdown without a selection.
constexpr qint64 youngestAge = 2;
// Every age of a child under 18: the starter activities are tagged up to the teens.
constexpr qint64 oldestAge = 17;
constexpr int tooltipSeconds = 10;

// Gives the dropdown's entries in display order: the not-applicable value, then 2 to 17, which
// makes 17 entries. The constructor and update both test a stored age against this list, so a
// changed bound reaches both.
QList<qint64> ageChoices()
{
    QList<qint64> ages { OnboardingEntity::notApplicableAge };
    for (qint64 age = youngestAge; age <= oldestAge; ++age)
        ages.append(age);
    return ages;
}

// Makes a label for the white allowance box. It has no parent yet; the layout it is added to hands
// it to the box. Dimming halves the ink's opacity and leaves the font alone.
QLabel* darkText(const QString& text, bool dimmed = false)
{
    auto* label = new PlainLabel(text);
    label->setFont(baseTheme().font(Theme::TextRole::bodyMedium));
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::darkText, dimmed ? 0.5 : 1.0));
    label->setPalette(labelInk);
    return label;
}

} // namespace

// The callbacks below capture this and read childId_ when they fire, so they report the right
// child even after the card has moved in the list.
OnboardingChildCard::OnboardingChildCard(const OnboardingChildEntity& child, int index, QWidget* parent)
    : QWidget(parent)
    , childId_(child.id())
{
    using namespace OnboardingTexts;
    setObjectName(QStringLiteral("child_card_") + childId_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    name_ = new InputField(InputField::Params {
        .id = QStringLiteral("child_name_") + childId_,
        .label = text("prefill_child_name_hint"),
        .value = child.name(),
        .onChanged = [this](const QString& value) { Q_EMIT nameChanged(childId_, value); },
        .keyboardType = InputField::KeyboardType::name,
        .validator = Validators::required(text("non_valid_childname_msg", "onboarding_validation")),
        .padding = QMargins(),
        .errorColor = KitPalette::color(KitPalette::errorOnDark),
        .boldError = true,
    });
    top->addWidget(name_, 1);
    const QList<qint64> ages = ageChoices();
    const qint64 age = child.realKidAge();
    // The dropdown starts empty when the stored age is not among its entries, so an odd value is
    // not passed off as a real choice.
    age_ = new InputDropdownField<qint64>(InputDropdownField<qint64>::Params {
        .id = QStringLiteral("child_age_") + childId_,
        .label = text("age"),
        .items = ages,
        .value = ages.contains(age) ? std::optional<qint64>(age) : std::nullopt,
        .onChanged =
            [this](const std::optional<qint64>& value) {
                // A cleared selection sends no signal, so the listener is told of actual ages, the
                // not-applicable value included.
                if (value)
                    Q_EMIT ageChanged(childId_, *value);
            },
        .itemLabel =
            [](const qint64& value) {
                return value == OnboardingEntity::notApplicableAge ? QStringLiteral("N/A")
                                                                   : QString::number(value);
            },
        // The inner margins of the labelled name field beside it: both boxes equally tall.
        .contentPadding = InputField::defaultContentPadding(true),
        .padding = QMargins(),
    });
    age_->setFixedWidth(ageWidth);
    top->addWidget(age_);
    column->addLayout(top);

    auto* info = new QHBoxLayout;
    info->addWidget(MaterialIconFont::label(MaterialGlyph::infoOutline, QColor(Qt::white), 16));
    auto* privacy = OnboardingTexts::subtitle(text("private_age_tooltip"));
    privacy->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    info->addWidget(privacy, 1);
    column->addLayout(info);

    auto* header = new QHBoxLayout;
    auto* allowance = OnboardingTexts::subtitle(text("daily_allowance"));
    allowance->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(allowance);
    auto* help = new ZtIconButton(ZtIconButton::Params {
        .icon = QIcon(MaterialIconFont::pixmap(MaterialGlyph::school, QColor(Qt::white), 18)),
        .tooltip = text("free_screen_time_allowance_tooltip"),
        .iconSize = 18,
        .triggerMode = ZtIconButton::TriggerMode::tap,
    });
    help->setProperty("tooltipSeconds", tooltipSeconds);
    header->addWidget(help);
    header->addStretch(1);
    column->addLayout(header);

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("allowance_box"));
    PaintedGround::under(box, KitPalette::color(KitPalette::white), 12);
    auto* rows = new QVBoxLayout(box);
    auto* freeRow = new QHBoxLayout;
    freeRow->addWidget(darkText(text("free_time", "page_user")), 1);
    // Both duration fields work in seconds, the unit of the record's limits and of the signals, so
    // nothing is converted on the way.
    freeTime_ = new DurationField(DurationField::Params {
        .initValue = child.weekdayLimit(),
        .onChanged = [this](qint64 seconds) { Q_EMIT freeTimeChanged(childId_, seconds); },
    });
    // This name and the other two in the box carry no child id and so repeat from card to card; a
    // lookup by name has to start at the card it means.
    freeTime_->setObjectName(QStringLiteral("tid_week_free_time"));
    freeTime_->setFixedWidth(durationWidth);
    freeRow->addWidget(freeTime_);
    rows->addLayout(freeRow);
    auto* tokenRow = new QHBoxLayout;
    tokenRow->addWidget(darkText(text("token_time", "page_user")));
    tokenRow->addWidget(darkText(text("to_earn", "page_user"), true));
    tokenRow->addWidget(ImageU::asset(
        QStringLiteral("assets/svgs/child_style/token.svg"), ImageOptions { .height = 16, .width = 16 }));
    tokenRow->addStretch(1);
    tokenTime_ = new DurationField(DurationField::Params {
        .initValue = child.weekdayTokenLimit(),
        .onChanged = [this](qint64 seconds) { Q_EMIT tokenTimeChanged(childId_, seconds); },
    });
    tokenTime_->setObjectName(QStringLiteral("tid_week_token_time"));
    tokenTime_->setFixedWidth(durationWidth);
    tokenRow->addWidget(tokenTime_);
    rows->addLayout(tokenRow);
    rows->addWidget(new Divider({ .margin = 1, .textColour = true }));
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(darkText(text("max_for_day", "page_user")), 1);
    // Empty for now: update writes the sum.
    maxForDay_ = darkText(QString());
    maxForDay_->setObjectName(QStringLiteral("tid_week_max_for_day"));
    maxRow->addWidget(maxForDay_);
    rows->addLayout(maxRow);
    column->addWidget(box);

    // The badge is created once and stays in the layout; update shows or hides it as the record's
    // error comes and goes.
    error_ = new StatusBadge(StatusBadge::Params {
        .color = QColor(Qt::white),
        .bgColor = KitPalette::color(KitPalette::red),
        .maxLines = 2,
        .id = QStringLiteral("tid_allowance_error_msg_") + childId_,
    });
    column->addWidget(error_);

    // The object name is left to update because it follows the child's place, while the signal
    // uses the id.
    remove_
        = new TextButtonT(QString(), text("remove_child_btn"), [this] { Q_EMIT removeRequested(childId_); });
    remove_->setIcon(
        QIcon(MaterialIconFont::pixmap(MaterialGlyph::close, KitPalette::color(KitPalette::red), 16)));
    remove_->setStyleSheet(QStringLiteral("color: %1;").arg(KitPalette::color(KitPalette::red).name()));
    column->addWidget(remove_, 0, Qt::AlignLeft);
    // Has to come last: update writes through remove_, the duration fields, maxForDay_, error_ and
    // age_, which are null until the lines above have run.
    update(child, index);
}

InputDropdownFieldBase* OnboardingChildCard::ageField() const
{
    return age_;
}

// This name hides QWidget's own update overloads, so a repaint of a card has to be asked for as
// QWidget::update().
void OnboardingChildCard::update(const OnboardingChildEntity& child, int index)
{
    // Renamed on each call because the place can change: when the first of two children goes, the
    // second is passed index 0 and its link becomes tid_remove_child_0.
    remove_->setObjectName(QStringLiteral("tid_remove_child_") + QString::number(index));
    // The owner's values: a field shows what the record holds.
    freeTime_->setValue(child.weekdayLimit());
    tokenTime_->setValue(child.weekdayTokenLimit());
    // The sum comes from the record, not from the two fields: limits of 3600 and 1800 seconds are
    // formatted as 5400.
    maxForDay_->setText(IntExtensions::formatSecondsToHm(child.weekdayLimit() + child.weekdayTokenLimit()));
    const std::optional<QString> error = child.errorMessage();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    const qint64 age = child.realKidAge();
    // The constructor's rule again: 7 is shown as 7, while 18 is not in the list and gives an
    // empty selection.
    const std::optional<qint64> shown
        = ageChoices().contains(age) ? std::optional<qint64>(age) : std::nullopt;
    // The dropdown is set only when its selection differs, so refreshing after an unrelated edit
    // leaves it alone.
    if (age_->currentValue() != shown)
        age_->setValue(shown);
}

} // namespace zentavo

#include "moc_onboarding_child_card.cpp"

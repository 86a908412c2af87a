#include "ui/bonuses_and_rewards/bonus_dialog.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/error_messages.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/typed_number.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/bonus_service.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/bonuses_and_rewards/item_editor_frame.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/localisation_key_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace zentavo {

namespace {
const QString bonusPage = QStringLiteral("page_bonuses");
constexpr int bonusPictureSide = 120;

QString bonusText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

QString bonusKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

QString withoutPercent(QString text)
{
    return text.remove(QLatin1Char('%'));
}

// A percentage field shows what was typed followed by "%", the cursor before it. Nothing typed
// is dropped or changed: a text that is no whole number within the bounds stays as typed and is
// refused with its message when the bonus is saved, never cut to one that passes ("5000" to
// "500").
class PercentFieldValidator : public QValidator {
public:
    explicit PercentFieldValidator(QLineEdit* edit)
        : QValidator(edit)
    {
    }

    State validate(QString& input, int& position) const override
    {
        const QString number = withoutPercent(input);
        input = number + QLatin1Char('%');
        position = std::min(position, static_cast<int>(number.size()));
        return Acceptable;
    }
};

Validator percentValidator(bool tokens)
{
    const Validator checks = Validators::compose({
        Validators::required(
            bonusText(QStringLiteral("global"), tokens ? "error_enter_tokens" : "error_enter_gems")),
        Validators::max(BonusDialog::percentMaximum,
            StringExtensions::inject(
                bonusText(QStringLiteral("global"), "error_message_max_limit"), BonusDialog::percentMaximum)),
        Validators::min(BonusDialog::percentMinimum,
            StringExtensions::inject(
                bonusText(QStringLiteral("global"), "error_message_min_limit"), BonusDialog::percentMinimum)),
        // A number within the bounds that is not whole ("2.5") is refused too.
        Validators::wholeNumber(ErrorMessages::INTEGER()),
    });
    return [checks](const std::optional<QString>& text) {
        return checks(text ? std::optional<QString>(withoutPercent(*text)) : std::nullopt);
    };
}

QString timestampText(const std::optional<Timestamp>& at)
{
    return at ? QString::number(at->toMillisecondsSinceEpoch()) : QString();
}
} // namespace

BonusDialog::BonusDialog(
    const BonusesAndRewardsServices& services, Bonus bonus, SaveAction save, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    // Passed through the record's rules once: a stored text equal to its default reads "".
    , opened_(bonus)
    , bonus_(bonus.copyWith({}))
    , save_(std::move(save))
    , editing_(bonus.id().has_value())
    , superAdmin_(services.holder.isSuperAdmin().currentValue().value_or(false))
{
    setObjectName(QStringLiteral("BonusDialog"));
    QPointer<BonusDialog> self(this);
    frame_ = new ItemEditorFrame(
        ItemEditorFrame::Params {
            .title = bonusText(bonusPage, editing_ ? "edit_bonus" : "add_a_bonus"),
            .closeId = QStringLiteral("bonus_dialog_close"),
            .onDelete = editing_ ? std::function<void()>([this] { showDeleteDialog().then([] {}); })
                                 : std::function<void()> {},
            .onClose = [this] { close(std::nullopt); },
            .onSave = [this] { return onSave(); },
        },
        buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    refreshMarkers();
    s_.hub.streams().listOfBonuses.listen(this, [this](const std::optional<QList<Bonus>>& bonuses) {
        if (bonuses)
            setListOfBonuses(*bonuses);
    });
}

// The hub's listener was registered with this dialog as its context: it goes with it.
BonusDialog::~BonusDialog() = default;

Bonus BonusDialog::blank(std::optional<Timestamp> startAt)
{
    Bonus::Fields fields;
    fields.automatic = true;
    fields.hidden = false;
    fields.duration = 0;
    fields.startAt = startAt;
    return Bonus(std::nullopt, fields);
}

QVariantMap BonusDialog::resultMap(const Bonus& bonus)
{
    const Bonus::Fields& f = bonus.fields();
    QVariantMap map {
        { QStringLiteral("automatic"), f.automatic },
        { QStringLiteral("description"), f.description },
        { QStringLiteral("duration"), f.duration },
        { QStringLiteral("hidden"), f.hidden },
        { QStringLiteral("multiplierGems"), f.multiplierGems },
        { QStringLiteral("multiplierTokens"), f.multiplierTokens },
        { QStringLiteral("name"), f.name },
        { QStringLiteral("startAt"), timestampText(f.startAt) },
        { QStringLiteral("img"), f.img.value_or(QString()) },
        { QStringLiteral("localizedName"), f.localizedName },
        { QStringLiteral("localizedDescription"), f.localizedDescription },
    };
    if (bonus.id())
        map.insert(QStringLiteral("id"), *bonus.id());
    return map;
}

QString BonusDialog::percentText(qint64 multiplier)
{
    return QString::number(multiplier) + QLatin1Char('%');
}

std::unique_ptr<BonusDialog> BonusDialog::makeNamed(
    const BonusesAndRewardsServices& services, const QVariantMap& arguments)
{
    const QString action = arguments.value(QStringLiteral("saveAction")).toString();
    BonusService* bonuses = &services.bonuses;
    if (action == QLatin1String("add")) {
        return std::make_unique<BonusDialog>(
            services, blank(services.time.now()), [bonuses](Bonus bonus) { return bonuses->add(bonus); });
    }
    if (action == QLatin1String("update")) {
        const QString id = arguments.value(QStringLiteral("bonusId")).toString();
        for (const Bonus& bonus :
            services.hub.streams().listOfBonuses.currentValue().value_or(QList<Bonus> {})) {
            if (bonus.id() == id) {
                return std::make_unique<BonusDialog>(services, bonus,
                    [bonuses, id](Bonus edited) { return bonuses->update(id, edited.forRequest()); });
            }
        }
        services.log.warnN(QStringLiteral("Cannot open BonusDialog: no bonus ") + id);
        return nullptr;
    }
    services.log.warnN(QStringLiteral("Cannot open BonusDialog: no save action ") + action);
    return nullptr;
}

QWidget* BonusDialog::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 8, 8);
    column->setSpacing(8);

    if (superAdmin_) {
        column->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = QStringLiteral("localisation_name"),
            .value = bonus_.fields().localizedName,
            .onChanged =
                [this](const QString& key) {
                    change(bonus_.copyWith({ .localizedName = key }));
                    settingText_ = true;
                    name_->setText(bonus_.displayName());
                    settingText_ = false;
                },
        }));
        column->addSpacing(12);
    }
    auto* nameRow = new QHBoxLayout;
    nameMarker_ = LocalisationKeyField::marker();
    nameMarker_->setObjectName(QStringLiteral("tid_name_from_localisation"));
    nameRow->addWidget(nameMarker_);
    name_ = new InputField(InputField::Params {
        .id = bonusKeyId(bonusPage, "bonus_name"),
        .label = bonusText(bonusPage, "bonus_name"),
        .hint = bonusText(QStringLiteral("global"), "enter_bonus_name"),
        .value = bonus_.displayName(),
        .onChanged =
            [this](const QString& typed) {
                if (settingText_)
                    return;
                change(bonus_.copyWith({ .name = typed.trimmed() }));
                if (typed.trimmed().isEmpty() && typed != bonus_.displayName()) {
                    // A cleared name shows the localised default again, when there is one.
                    settingText_ = true;
                    name_->setText(bonus_.displayName());
                    settingText_ = false;
                }
            },
        .validator = [this](const std::optional<QString>& typed) -> std::optional<QString> {
            if (typed.value_or(QString()).trimmed().isEmpty())
                return bonusText(QStringLiteral("global"), "error_enter_name");
            return Validators::shouldNotMatchListOfStrings(bonusNames_,
                bonusText(bonusPage, "bonus_duplicate_name_error"), editing_, opened_.displayName())(typed);
        },
        .maxLength = nameMaxLength,
    });
    nameRow->addWidget(name_, 1);
    column->addLayout(nameRow);

    pictureHolder_ = new QWidget;
    auto* pictureRow = new QHBoxLayout(pictureHolder_);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pictureHolder_);
    picture_ = pictureBlock();
    pictureRow->addWidget(picture_, 0, Qt::AlignHCenter);

    if (superAdmin_) {
        column->addWidget(new LocalisationKeyField(LocalisationKeyField::Params {
            .labelPage = QStringLiteral("super_admin"),
            .labelKey = QStringLiteral("localisation_description"),
            .value = bonus_.fields().localizedDescription,
            .onChanged =
                [this](const QString& key) {
                    change(bonus_.copyWith({ .localizedDescription = key }));
                    settingText_ = true;
                    description_->setText(bonus_.displayDescription());
                    settingText_ = false;
                },
        }));
        column->addSpacing(12);
    }
    auto* descriptionRow = new QHBoxLayout;
    descriptionMarker_ = LocalisationKeyField::marker();
    descriptionMarker_->setObjectName(QStringLiteral("tid_description_from_localisation"));
    descriptionRow->addWidget(descriptionMarker_, 0, Qt::AlignTop);
    description_ = new InputField(InputField::Params {
        .id = bonusKeyId(QStringLiteral("global"), "description_optional"),
        .label = bonusText(QStringLiteral("global"), "description_optional"),
        .hint = bonusText(QStringLiteral("global"), "enter_description"),
        .value = bonus_.displayDescription(),
        .onChanged =
            [this](const QString& typed) {
                if (settingText_)
                    return;
                change(bonus_.copyWith({ .description = typed.trimmed() }));
                if (typed.trimmed().isEmpty() && typed != bonus_.displayDescription()) {
                    settingText_ = true;
                    description_->setText(bonus_.displayDescription());
                    settingText_ = false;
                }
            },
        .keyboardType = InputField::KeyboardType::multiline,
        .maxLength = 1000,
        .minLines = 3,
        .maxLines = 3,
    });
    descriptionRow->addWidget(description_, 1);
    column->addLayout(descriptionRow);

    auto* heading = new PlainLabel(bonusText(bonusPage, "percentage_increase_gems_tokens"));
    heading->setWordWrap(true);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(heading);
    column->addWidget(heading);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    // Top-aligned: a field's error line must not shift the other column.
    amounts->addWidget(percentColumn(true), 1, Qt::AlignTop);
    amounts->addWidget(percentColumn(false), 1, Qt::AlignTop);
    column->addLayout(amounts);
    column->addStretch(1);
    return body;
}

QWidget* BonusDialog::pictureBlock()
{
    QPointer<BonusDialog> self(this);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = bonus_.fields().img,
        .borderRadius = 16,
        .action
        = std::make_pair(MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::color(KitPalette::white)),
            std::function<void()>([self] {
                if (self)
                    self->onEditPicture().then([] {});
            })),
    });
    picture->setObjectName(QStringLiteral("tid_bonus_picture"));
    picture->setFixedSize(bonusPictureSide, bonusPictureSide);
    return picture;
}

QWidget* BonusDialog::percentColumn(bool tokens)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(ImageU::asset(ImageFileName::getSVG(tokens ? QStringLiteral("child_style/token.svg")
                                                                 : QStringLiteral("child_style/gem.svg")),
                          ImageOptions { .width = 40 }),
        0, Qt::AlignHCenter);
    auto* caption = new PlainLabel(bonusText(QStringLiteral("global"), tokens ? "tokens" : "gems"));
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(caption);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    const qint64 value = tokens ? bonus_.multiplierTokens() : bonus_.multiplierGems();
    auto* field = new InputField(InputField::Params {
        .id = bonusKeyId(QStringLiteral("global"), tokens ? "tokens" : "gems"),
        .hint = QStringLiteral("0%"),
        .value = editing_ ? percentText(value) : QString(),
        .onChanged =
            [this, tokens](const QString& typed) {
                const std::optional<qint64> number = TypedNumber::whole(withoutPercent(typed));
                // Text that is no number keeps the last one (and is refused on save).
                if (!number)
                    return;
                change(bonus_.copyWith(tokens ? Bonus::Changes { .multiplierTokens = *number }
                                              : Bonus::Changes { .multiplierGems = *number }));
            },
        .keyboardType = InputField::KeyboardType::number,
        .validator = percentValidator(tokens),
        // Room for a number out of bounds to be typed and refused with its message.
        .maxLength = 8,
        .textAlign = Qt::AlignCenter,
    });
    if (QLineEdit* edit = field->lineEdit())
        edit->setValidator(new PercentFieldValidator(edit));
    (tokens ? tokens_ : gems_) = field;
    column->addWidget(field);
    return box;
}

void BonusDialog::setListOfBonuses(const QList<Bonus>& bonuses)
{
    bonusNames_.clear();
    for (const Bonus& bonus : bonuses)
        bonusNames_.append(bonus.displayName());
}

void BonusDialog::change(const Bonus& bonus)
{
    bonus_ = bonus;
    refreshMarkers();
}

void BonusDialog::refreshMarkers()
{
    if (nameMarker_)
        nameMarker_->setVisible(
            superAdmin_ && !bonus_.isNameOverridden() && !bonus_.fields().localizedName.trimmed().isEmpty());
    if (descriptionMarker_)
        descriptionMarker_->setVisible(superAdmin_ && !bonus_.isDescriptionOverridden()
            && !bonus_.fields().localizedDescription.trimmed().isEmpty());
}

QCoro::Task<void> BonusDialog::onEditPicture()
{
    if (!s_.picker)
        co_return;
    QPointer<BonusDialog> self(this);
    const ImagePickerDialog::Result answer
        = co_await ImagePickerDialog::showPicker(this, s_.picker(bonus_.fields().img, bonus_.displayName()));
    // Closed without a choice: the picture stays.
    if (!self || !answer)
        co_return;
    const std::optional<QString> image
        = answer->has_value() && !(*answer)->isEmpty() ? *answer : std::nullopt;
    change(bonus_.copyWith({ .img = [image] { return image; } }));
    QWidget* old = picture_;
    picture_ = pictureBlock();
    pictureHolder_->layout()->replaceWidget(old, picture_);
    old->deleteLater();
}

QCoro::Task<Outcome<void>> BonusDialog::onSave()
{
    // Every field shows its own first failing message.
    bool valid = name_->validate();
    valid = tokens_->validate() && valid;
    valid = gems_->validate() && valid;
    if (!valid)
        co_return Outcome<void>::success();
    QPointer<BonusDialog> self(this);
    const Bonus bonus = bonus_;
    Outcome<void> written = Outcome<void>::success();
    if (save_)
        written = co_await save_(bonus);
    if (!written.ok()) {
        // The editor stays open with what was typed.
        s_.log.warnN(QStringLiteral("Saving a bonus failed: ") + written.error().toString());
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    if (!self)
        co_return Outcome<void>::success();
    Q_EMIT saved(bonus);
    close(QVariant(resultMap(bonus)));
    co_return Outcome<void>::success();
}

QCoro::Task<void> BonusDialog::showDeleteDialog()
{
    QPointer<BonusDialog> self(this);
    const QString id = opened_.id().value_or(QString());
    BonusService* bonuses = &s_.bonuses;
    LogService* log = &s_.log;
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::BONUS(),
        .message = ConfirmationMessage::REWARD(),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .seconds = 10,
        .onSubmit = [bonuses, log, id]() -> QCoro::Task<Outcome<void>> {
            const Outcome<void> removed = co_await bonuses->remove(id);
            if (!removed.ok()) {
                // The confirmation stays open: nothing was removed.
                log->warnN(QStringLiteral("Deleting a bonus failed: ") + removed.error().toString());
                ToastSink::show(removed.error().message(), ToastType::ERROR);
                co_return removed;
            }
            ToastSink::show(bonusText(bonusPage, "bonus_removed"), ToastType::INFO);
            co_return Outcome<void>::success();
        },
    });
    confirm->setProperty("noticeId", QStringLiteral("delete_bonus_confirm"));
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
    if (self && answer && answer->toBool())
        close(std::nullopt);
}

void BonusDialog::close(std::optional<QVariant> result)
{
    BlurredPopup::close(this, std::move(result));
}

} // namespace zentavo

#include "moc_bonus_dialog.cpp"

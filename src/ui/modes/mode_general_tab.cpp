/*
 * Builds a scrollable form for one mode and turns edits in it into changed copies of that mode,
 * which go out through the caller's handlers. The constructor creates the fixed widgets without
 * mode data; show() then fills them and can be called again after a change. An edit callback reads
 * the mode through current() at that moment, derives a copy and passes it to updateMode, so the
 * form itself doesn't store the edit. The icon selector and the user cards are rebuilt by show(),
 * while the other fields are updated in place.
 */
#include "ui/modes/mode_general_tab.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/user_type.h"
#include "foundation/validators.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/editors/icon_selector_widget.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/multiplier_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {
QString generalText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// What only staff see lies on amber.
void paintStaffGround(QWidget* widget, bool staff)
{
    // The search stops at direct children, so a ground belonging to a nested widget isn't
    // recoloured by mistake. Finding the earlier ground lets show() call this repeatedly without
    // stacking a new layer each time.
    auto* ground = widget->findChild<PaintedGround*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ground)
        ground = PaintedGround::under(widget, Qt::transparent, 8);
    // Without the staff flag the ground stays in place but turns transparent, so a later call can
    // colour it again.
    ground->setFill(staff ? KitPalette::withAlpha(KitPalette::staffAmber, 0.2) : QColor(Qt::transparent));
}

// The label has no parent yet; the layout it is added to gives it one. The id becomes the object
// name.
QLabel* explainerLabel(const QString& id)
{
    auto* label = new PlainLabel;
    label->setObjectName(id);
    label->setWordWrap(true);
    label->setContentsMargins(12, 8, 12, 8);
    PaintedGround::under(label, KitPalette::withAlpha(KitPalette::brandBlue, 0.08), 8);
    KitInk::apply(label, KitPalette::color(KitPalette::darkText));
    return label;
}

// The title takes the spare width and the field keeps 220 pixels, so the two multiplier fields
// line up. The row becomes the field's parent.
QWidget* multiplierRow(const QString& title, MultiplierField* field)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(title);
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(label);
    line->addWidget(label, 1);
    field->setFixedWidth(220);
    line->addWidget(field);
    return row;
}

// Compares just the two values the icon selector is built from, so show() can tell whether that
// widget has to be replaced.
bool sameDisplay(const Profile& a, const Profile& b)
{
    return a.fields().icon == b.fields().icon && a.fields().bgColor == b.fields().bgColor;
}
} // namespace

// Gives the minutes that 30 minutes count for, rounded down to a whole minute. The multiplier is
// first rounded to two decimals: 1.25 becomes 125, times 30 is 3750, and the result is 37.
qint64 ModeGeneralTab::explainedMinutes(double multiplier)
{
    // On the two-decimal value in whole numbers: 4.1 × 30 on doubles is 122.999….
    const qint64 hundredths = std::llround(multiplier * 100);
    const qint64 scaled = hundredths * 30;
    // Integer division cuts towards zero, so negative values need their own branch to round down
    // too. For -0.05 the scaled value is -150; (150 + 99) / 100 is 2, which gives -2 rather than
    // -1.
    return scaled >= 0 ? scaled / 100 : -((-scaled + 99) / 100);
}

QString ModeGeneralTab::explainer(double multiplier)
{
    using StringExtensions::inject;
    // The 30 goes in first and the result second, so the text depends on this order. This 30 must
    // stay equal to the factor in explainedMinutes(), or the sentence would contradict its own
    // figure.
    return inject(inject(generalText("page_modes_view", "multiplier_explainer"), qint64(30)),
        explainedMinutes(multiplier));
}

// Until show() has run there is no mode to edit unless the currentMode handler supplies one. The
// name text lives in the caller's controller, which show() and the localisation field also write
// to.
ModeGeneralTab::ModeGeneralTab(Handlers handlers, TextEditingController& nameController, QWidget* parent)
    : QWidget(parent)
    , handlers_(std::move(handlers))
    , nameController_(nameController)
{
    setObjectName(QStringLiteral("mode_general_tab"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // Becomes null when the tab is destroyed, so a callback that runs later can notice this
    // instead of using a dead object.
    QPointer<ModeGeneralTab> self(this);
    // Shared path for the edits: it fetches the mode at the time of the edit, not when the
    // callback was made, so a change builds on earlier ones. Without a handler or a mode, the edit
    // is dropped.
    const auto update = [self](const std::function<Profile(const Profile&)>& change) {
        if (!self || !self->handlers_.updateMode)
            return;
        if (const std::optional<Profile> mode = self->current())
            self->handlers_.updateMode(change(*mode));
    };

    // The card: icon, staff block, name, switches.
    auto* cardBody = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    iconBox_ = new QWidget;
    auto* iconLayout = new QVBoxLayout(iconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(iconBox_, 0, Qt::AlignTop);
    auto* nameColumn = new QVBoxLayout;
    staffBlock_ = new QWidget;
    staffBlock_->setObjectName(QStringLiteral("mode_staff_block"));
    paintStaffGround(staffBlock_, true);
    auto* staffColumn = new QVBoxLayout(staffBlock_);
    staffColumn->setContentsMargins(8, 8, 8, 8);
    localisation_ = new InputField(InputField::Params {
        .id = QStringLiteral("super_admin::localisation_name"),
        .label = generalText("super_admin", "localisation_name"),
        .onChanged =
            [self, update](const QString& key) {
                const std::optional<Profile> mode = self ? self->current() : std::nullopt;
                // An unchanged key is no edit, so it neither rewrites the name text nor sends an
                // update.
                if (!mode || mode->fields().localizedName == key)
                    return;
                // The copy is made before the update because the name field needs the display name
                // that results from the new key.
                const Profile changed = mode->copyWith(Profile::Changes { .localizedName = key });
                self->nameController_.setText(changed.displayName());
                // The lambda ignores the mode it is given and sends the copy built above, so the
                // name text and the stored mode come from the same value.
                update([changed](const Profile&) { return changed; });
            },
    });
    staffColumn->addWidget(localisation_);
    localisationValue_ = new PlainLabel;
    localisationValue_->setObjectName(QStringLiteral("super_admin_localisation_value"));
    staffColumn->addWidget(localisationValue_);
    nameColumn->addWidget(staffBlock_);
    auto* nameRow = new QHBoxLayout;
    wand_
        = MaterialIconFont::label(MaterialGlyph::autoFixHigh, KitPalette::color(KitPalette::staffAmber), 24);
    wand_->setObjectName(QStringLiteral("mode_name_localised_mark"));
    nameRow->addWidget(wand_, 0, Qt::AlignVCenter);
    const QString nameLabel = generalText("modes_dialog", "mode_name");
    name_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_mode_name_field"),
        .label = nameLabel,
        .hint = nameLabel,
        .controller = &nameController_,
        .onChanged =
            [self, update](const QString& typed) {
                const std::optional<Profile> mode = self ? self->current() : std::nullopt;
                // The display name can come from the localisation key. Without this check, such
                // text arriving through the controller would be stored as the mode's own name.
                if (!mode || typed == mode->displayName())
                    return;
                update([typed](const Profile& mode) {
                    // Only the stored name is trimmed; the text in the field keeps its spaces
                    // while the user types.
                    return mode.copyWith(Profile::Changes { .name = typed.trimmed() });
                });
            },
        .validator = Validators::required(generalText("app_constants", "error_message_name")),
        .notifyOnlyValid = true,
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .maxLength = 35,
    });
    nameRow->addWidget(name_, 1);
    nameColumn->addLayout(nameRow);
    top->addLayout(nameColumn, 1);
    cardColumn->addLayout(top);
    family_ = new SwitchTextField(SwitchTextField::Params {
        .onChanged =
            [update](bool on) {
                // The switch means "allowed" while the mode stores "blocked", hence the negation
                // here and again in show().
                update(
                    [on](const Profile& mode) { return mode.copyWith(Profile::Changes { .blocked = !on }); });
            },
        .title = generalText("page_modes_view", "allow_mode_for_family"),
    });
    cardColumn->addWidget(family_);
    concurrency_ = new SwitchTextField(SwitchTextField::Params {
        .onChanged =
            [update](bool on) {
                update([on](const Profile& mode) {
                    return mode.copyWith(Profile::Changes { .allowConcurrency = on });
                });
            },
        .title = generalText("modes_dialog", "allow_concurrency"),
        .tooltip = generalText("edit_mode", "tooltip_allow_concurrency"),
    });
    TestableWrapper::wrapTestable(concurrency_, QStringLiteral("modes_dialog::allow_concurrency"));
    cardColumn->addWidget(concurrency_);
    // A box, not the kit's card: a card hands no click to what it holds.
    auto* card
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 12, 16, 12);
    cardLayout->addWidget(cardBody);
    column->addWidget(card);

    const auto readNumber = [](const QString& typed) {
        bool ok = false;
        const double value = typed.toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    };
    multiplier_ = new MultiplierField(MultiplierField::Params {
        .id = QStringLiteral("tid_multiplier"),
        .onChanged =
            [update, readNumber](const QString& typed) {
                // This tests whether a number was read, not whether it differs from zero, so a
                // typed 0 is passed on. Unreadable text leaves the mode as it was.
                if (const std::optional<double> value = readNumber(typed))
                    update([v = *value](const Profile& mode) {
                        return mode.copyWith(Profile::Changes { .multiplier = v });
                    });
            },
    });
    column->addWidget(multiplierRow(generalText("app_constants", "multiplier"), multiplier_));
    explainer_ = explainerLabel(QStringLiteral("tid_multiplier_explainer"));
    column->addWidget(explainer_);
    column->addWidget(new Divider({ .margin = 1 }));

    disallowed_ = new QWidget;
    disallowed_->setObjectName(QStringLiteral("mode_disallowed_section"));
    auto* disallowedColumn = new QVBoxLayout(disallowed_);
    disallowedColumn->setContentsMargins(8, 8, 8, 8);
    illegalMultiplier_ = new MultiplierField(MultiplierField::Params {
        .id = QStringLiteral("tid_illegal_multiplier"),
        .value = 0,
        .onChanged =
            [update, readNumber](const QString& typed) {
                if (const std::optional<double> value = readNumber(typed))
                    update([v = *value](const Profile& mode) {
                        return mode.copyWith(Profile::Changes { .illegalMultiplier = v });
                    });
            },
    });
    disallowedColumn->addWidget(
        multiplierRow(generalText("app_constants", "unallowed_multiplier"), illegalMultiplier_));
    illegalExplainer_ = explainerLabel(QStringLiteral("tid_illegal_multiplier_explainer"));
    disallowedColumn->addWidget(illegalExplainer_);
    disallowedColumn->addWidget(new Divider({ .margin = 1 }));
    column->addWidget(disallowed_);

    auto* usersTitle = new PlainLabel(generalText("page_mode_detail_view", "user_tab_title"));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(usersTitle);
    column->addWidget(usersTitle);
    quickPick_
        = new InputDropdownField<RegisteredAvatarsGroup>(InputDropdownField<RegisteredAvatarsGroup>::Params {
            .id = QStringLiteral("edit_mode::pre_select"),
            .label = generalText("edit_mode", "pre_select"),
            .items = RegisteredAvatarsGroupExtension::values(),
            .onChanged =
                [self](const std::optional<RegisteredAvatarsGroup>& group) {
                    if (self && self->handlers_.quickSelect)
                        self->handlers_.quickSelect(group);
                },
            .itemLabel =
                [](const RegisteredAvatarsGroup& group) {
                    return RegisteredAvatarsGroupExtension::title(group);
                },
            .prefixIcon
            = MaterialIconFont::label(MaterialGlyph::group, KitPalette::color(KitPalette::labelGrey), 22),
        });
    column->addWidget(quickPick_);
    // Stays empty here; buildUsers() fills it on each show().
    users_ = new QVBoxLayout;
    users_->setSpacing(12);
    column->addLayout(users_);
    // Takes up spare height, so a short form stays at the top instead of being spread out.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // Lets the content follow the width of the viewport, which matters because the horizontal
    // scroll bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns automatic background filling on for the widget it
    // receives.
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// When a currentMode handler is set its answer wins, even an empty one. Otherwise this is the mode
// last passed to show(), or nothing before the first call.
std::optional<Profile> ModeGeneralTab::current() const
{
    if (handlers_.currentMode)
        return handlers_.currentMode();
    return mode_;
}

// Brings the form in line with the given state. The old mode_ is needed for the comparison below,
// so it is replaced only after that.
void ModeGeneralTab::show(const Shown& shown)
{
    const bool first = !mode_;
    const Profile& mode = shown.mode;
    // On the first call mode_ is empty, and the short circuit keeps it from being dereferenced.
    // Later, an edit that leaves icon and colour alone keeps the existing selector.
    if (first || !sameDisplay(*mode_, mode)) {
        while (QLayoutItem* item = iconBox_->layout()->takeAt(0)) {
            // Deleting a layout item doesn't delete its widget, so the widget is released
            // separately. It is deferred because the selector's own callback may have led to this
            // call.
            if (QWidget* widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        QPointer<ModeGeneralTab> self(this);
        // The colour is held as an ARGB number in 64 bits, alpha included: opaque white is
        // 0xFFFFFFFF, or 4294967295, and comes through the casts in both directions unchanged.
        iconBox_->layout()->addWidget(new IconSelectorWidget(IconSelectorWidget::Params {
            .icon = mode.fields().icon,
            .bgColor = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor)),
            .viewType = IconSelectorViewType::POPUP,
            .onChanged = [self](IconSelectorOverlay::Choice choice) -> QCoro::Task<Outcome<void>> {
                const std::optional<Profile> mode = self ? self->current() : std::nullopt;
                if (mode && self->handlers_.updateMode)
                    self->handlers_.updateMode(mode->copyWith(Profile::Changes {
                        .icon = choice.second(), .bgColor = static_cast<qint64>(choice.first().rgba()) }));
                co_return Outcome<void>::success();
            },
        }));
    }
    // Set before the name text below, so that an edit callback relying on mode_ already sees the
    // new mode.
    mode_ = mode;
    // The name text is set once. Since names are stored trimmed, rewriting it on later calls would
    // remove the space after "Deep " before the user could type the next word.
    if (first)
        nameController_.setText(mode.displayName());

    staffBlock_->setVisible(shown.superAdmin);
    const QString key = mode.fields().localizedName;
    localisation_->setValue(key);
    // A field that has the focus is left alone, so a refresh doesn't replace text the user is
    // still typing.
    if (localisation_->text() != key && !localisation_->hasEditorFocus())
        localisation_->setText(key);
    localisationValue_->setVisible(!key.trimmed().isEmpty());
    if (!key.trimmed().isEmpty())
        localisationValue_->setText(QStringLiteral("Value: ") + LocKey::fromMapKey(key).text());
    // The mark appears for super admins when the mode has no name of its own but does have a
    // localisation key.
    wand_->setVisible(shown.superAdmin && mode.name().trimmed().isEmpty() && !key.trimmed().isEmpty());

    const QString familyId = QStringLiteral("tid_mode_") + mode.displayName() + QStringLiteral("_switcher");
    // The id contains the display name, so "Study" gives "tid_mode_Study_switcher" and a rename
    // changes it. The switch is wrapped again only when the id differs.
    if (familyId != familySwitchName_) {
        familySwitchName_ = familyId;
        TestableWrapper::wrapTestable(family_, familyId);
    }
    family_->setValue(!mode.blocked());
    concurrency_->setValue(mode.fields().allowConcurrency);
    multiplier_->setValue(mode.multiplier());
    explainer_->setText(explainer(mode.multiplier()));
    disallowed_->setVisible(shown.disallowedSection);
    // Visibility and colour are independent: the section can be shown to others on a transparent
    // ground, or on amber when only staff see it.
    paintStaffGround(disallowed_, shown.disallowedForStaffOnly);
    illegalMultiplier_->setValue(mode.fields().illegalMultiplier);
    illegalExplainer_->setText(explainer(mode.fields().illegalMultiplier));
    quickPick_->setValue(shown.group);
    buildUsers(shown);
}

// Replaces the whole list. Each card keeps the linked state it was built with, so a changed link
// needs a new card.
void ModeGeneralTab::buildUsers(const Shown& shown)
{
    while (QLayoutItem* item = users_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so without hiding, the old card could still
            // be seen among the new ones. Immediate deletion would be wrong if that card's own
            // callback led here.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const Avatar& avatar : shown.avatars)
        users_->addWidget(avatarCard(avatar, shown.mode.isAvatarRegistered(avatar.id())));
}

// The switch and a click on the card lead to the same toggle. Linking happens directly, while
// unlinking needs a yes from confirmUnlink first.
QWidget* ModeGeneralTab::avatarCard(const Avatar& avatar, bool linked)
{
    QPointer<ModeGeneralTab> self(this);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 48 }));
    auto* texts = new QVBoxLayout;
    auto* name = new PlainLabel(avatar.name());
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(name);
    // An explicit minimum replaces the one from the label's size hint, so a long name can shrink
    // instead of pushing the switch out of the row.
    name->setMinimumWidth(40);
    auto* role = new PlainLabel(title(avatar.userType()));
    KitTextStyle::regular(13, KitPalette::color(KitPalette::textGrey)).applyTo(role);
    texts->addWidget(name);
    texts->addWidget(role);
    row->addLayout(texts, 1);
    auto* toggle = new SwitchField(SwitchField::Params {
        .value = linked,
        .onChanged =
            [self, avatar](bool) {
                if (self && self->handlers_.toggleAvatar)
                    self->handlers_.toggleAvatar(avatar);
            },
        .confirmChange = [self, avatar, linked]() -> QCoro::Task<bool> {
            if (!linked)
                co_return true;
            // With nobody to ask, the answer is no, so an avatar isn't unlinked without
            // confirmation.
            if (!self || !self->handlers_.confirmUnlink)
                co_return false;
            QCoro::Task<bool> asking = self->handlers_.confirmUnlink(avatar);
            co_return co_await std::move(asking);
        },
    });
    row->addWidget(toggle);
    auto* card = new InkWellT(
        content,
        [self, avatar, linked] {
            if (!self)
                return;
            if (!linked) {
                if (self->handlers_.toggleAvatar)
                    self->handlers_.toggleAvatar(avatar);
                return;
            }
            if (!self->handlers_.confirmUnlink)
                return;
            // The answer may arrive after the tab is gone, so self is checked again inside the
            // continuation. Both a no and a destroyed tab leave the link untouched.
            self->handlers_.confirmUnlink(avatar).then([self, avatar](bool yes) {
                if (yes && self && self->handlers_.toggleAvatar)
                    self->handlers_.toggleAvatar(avatar);
            });
        },
        QStringLiteral("tid_mode_dialog_avatar_card_") + avatar.name());
    card->setBorderRadius(12);
    PaintedGround::under(card, KitPalette::color(KitPalette::white), 0);
    return card;
}

} // namespace zentavo

#include "moc_mode_general_tab.cpp"

/*
 * Runs a wizard of three steps over a private copy of a mode: details, users and access time. One
 * frame is shown at a time, and moving on or back replaces it through buildStep(), which fills the
 * new fields from mode_. The fields write their changes back into mode_ as they happen, so no step
 * has to be collected when it is left. Nothing reaches the store before the last step, where
 * submit() saves the whole mode, waits a moment, emits saved and closes the popup.
 */
#include "ui/modes/mode_dialog.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/user_type.h"
#include "foundation/validators.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/profile_service.h"
#include "ui/modes/mode_time_tabs.h"
#include "ui/modes/modes_services.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/editors/icon_selector_widget.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/wizard_step_body.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <coroutine>

namespace zentavo {

namespace {
QString wizardText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Resumes the awaiting coroutine after a pause on the clock source's timers.
struct WizardPause {
    qint64 ms;
    // Part of the awaiter, which lives in the waiting coroutine's frame, so the handle is held for
    // as long as the pause lasts.
    TimerHandle timer {};

    // A pause of zero or less does not suspend at all and the coroutine runs straight on.
    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // No context object is given, so the pause is not tied to the dialog: the coroutine
        // resumes even after the dialog has gone and must check for that itself, as submit() does.
        timer = ClockSource::singleShot(ms, nullptr, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept { }
};

} // namespace

// Works on a copy, so cancelling leaves the caller's mode as it was.
ModeDialog::ModeDialog(const ModesServices& services, const Profile& mode, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , mode_(mode.copyWith({}))
{
    setObjectName(QStringLiteral("ModeDialog"));
    // One width for every step, the widest dialog's: the first step's icon and colour grids
    // need it, and a wizard that changed its width from step to step would jump.
    setFixedWidth(DialogMetrics::maxDialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    s_.hub.streams().listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        avatars_ = avatars.value_or(QList<Avatar> {});
        // The step has to be tested too, because list_ also serves the access step, where user
        // rows would be wrong. On the other steps the new avatars are just kept until usersStep()
        // reads them.
        if (step_ == 1 && list_)
            rebuildUsers();
    });
    buildStep();
}

// The avatar listener was registered with this dialog as its context: it goes with it.
ModeDialog::~ModeDialog() = default;

// Replaces the frame with one for the current step. Callers change step_ first, and from a
// button's handler they queue the call, since the button belongs to the frame that is removed.
void ModeDialog::buildStep()
{
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    // These point into the old frame, so they are cleared before the new step sets the ones it
    // has. On the other steps they stay null, which the checks elsewhere rely on.
    name_ = nullptr;
    list_ = nullptr;
    // Stays false until the new frame is in place, so validateForm() does not judge a field while
    // the form is still being put together.
    formBuilt_ = false;
    QWidget* content = step_ == 0 ? detailsStep() : step_ == 1 ? usersStep() : accessStep();
    auto* body = new WizardStepBody(
        { wizardText("edit_mode", "step_mode_details"), wizardText("edit_mode", "step_mode_assign_user"),
            wizardText("edit_mode", "step_mode_access_time") },
        step_, content, 360);

    // The frame's callbacks may run after the dialog has been closed, so they hold a guarded
    // pointer instead of this.
    QPointer<ModeDialog> self(this);
    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = wizardText("modes_dialog", "add_a_new_mode"),
        .child = body,
        .onSave = [self]() -> QCoro::Task<Outcome<void>> {
            if (!self)
                co_return Outcome<void>::success();
            QCoro::Task<Outcome<void>> submitting = self->submit();
            co_return co_await std::move(submitting);
        },
        .onCancel =
            [self] {
                if (!self)
                    return;
                // On the first step the second button reads as cancel and closes the popup; on
                // later steps it goes back one.
                if (self->step_ == 0) {
                    BlurredPopup::close(self);
                    return;
                }
                // After the press has finished with the button this rebuild removes.
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (!self)
                            return;
                        // Two presses can be queued before the first rebuild runs. From step 1
                        // they would lead to -1; the limit keeps the result at 0.
                        self->step_ = std::max(0, self->step_ - 1);
                        self->buildStep();
                    },
                    Qt::QueuedConnection);
            },
        .validation = [self] { return self && self->validateForm(); },
        .saveText = step_ == 2 ? wizardText("edit_mode", "btn_save") : wizardText("edit_mode", "btn_next"),
        .cancelText = step_ == 0 ? wizardText("global", "cancel") : wizardText("edit_mode", "btn_back"),
    });
    layout()->addWidget(frame_);
    formBuilt_ = true;
}

bool ModeDialog::validateForm()
{
    // Only the name has a rule; a form not built yet counts as valid.
    if (!formBuilt_ || step_ != 0 || !name_)
        return true;
    return name_->validate();
}

// Each handler copies from self->mode_ at the moment it runs, not from the mode at build time, so
// a new name does not undo an icon chosen just before.
QWidget* ModeDialog::detailsStep()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    QPointer<ModeDialog> self(this);
    const QString nameLabel = wizardText("modes_dialog", "mode_name");
    name_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_mode_name_field"),
        .label = nameLabel,
        .hint = nameLabel,
        .value = mode_.displayName(),
        .onChanged =
            [self](const QString& typed) {
                if (self)
                    self->change(self->mode_.copyWith(Profile::Changes { .name = typed }));
            },
        .validator = Validators::required(wizardText("app_constants", "error_message_name")),
        .maxLength = 35,
    });
    column->addWidget(name_);
    auto* concurrency = new SwitchTextField(SwitchTextField::Params {
        .value = mode_.fields().allowConcurrency,
        .onChanged =
            [self](bool on) {
                if (self)
                    self->change(self->mode_.copyWith(Profile::Changes { .allowConcurrency = on }));
            },
        .title = wizardText("modes_dialog", "allow_concurrency"),
        .tooltip = wizardText("edit_mode", "tooltip_allow_concurrency"),
    });
    TestableWrapper::wrapTestable(concurrency, QStringLiteral("modes_dialog::allow_concurrency"));
    column->addWidget(concurrency);
    // The colour is stored as a number with its alpha part and converted both ways here. Opaque
    // red is 0xFFFF0000, or 4294901760, which is too large for a signed 32-bit integer; hence the
    // unsigned QRgb on reading and qint64 on writing.
    column->addWidget(new IconSelectorWidget(IconSelectorWidget::Params {
        .icon = mode_.fields().icon,
        .bgColor = QColor::fromRgba(static_cast<QRgb>(mode_.fields().bgColor)),
        .viewType = IconSelectorViewType::INLINE,
        .onChanged = [self](IconSelectorOverlay::Choice choice) -> QCoro::Task<Outcome<void>> {
            if (self)
                self->change(self->mode_.copyWith(Profile::Changes {
                    .icon = choice.second(), .bgColor = static_cast<qint64>(choice.first().rgba()) }));
            co_return Outcome<void>::success();
        },
    }));
    column->addStretch(1);
    return WizardStepBody::scrolling(content);
}

// Offers a group choice that sets the links in one go, and below it a row for each avatar to
// change them singly.
QWidget* ModeDialog::usersStep()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    QPointer<ModeDialog> self(this);
    column->addWidget(
        new InputDropdownField<RegisteredAvatarsGroup>(InputDropdownField<RegisteredAvatarsGroup>::Params {
            .id = QStringLiteral("edit_mode::pre_select"),
            .label = wizardText("edit_mode", "pre_select"),
            .items = RegisteredAvatarsGroupExtension::values(),
            .value = group_,
            .onChanged =
                [self](const std::optional<RegisteredAvatarsGroup>& group) {
                    if (!self)
                        return;
                    // Stored even when it is empty, so that a rebuilt step shows the same choice.
                    // An empty choice leaves the links alone.
                    self->group_ = group;
                    if (!group)
                        return;
                    // Replaces the links instead of adding to them, and works with the avatars
                    // known at this moment; one delivered later is not linked by the group chosen
                    // now.
                    self->change(self->mode_.copyWith(Profile::Changes { .linkedSmartIds
                        = RegisteredAvatarsGroupExtension::linkedSmartIds(*group, self->avatars_) }));
                    // change() does not touch the rows, so they are rebuilt for their switches to
                    // show the new links.
                    self->rebuildUsers();
                },
            .itemLabel =
                [](const RegisteredAvatarsGroup& group) {
                    return RegisteredAvatarsGroupExtension::title(group);
                },
            .prefixIcon
            = MaterialIconFont::label(MaterialGlyph::group, KitPalette::color(KitPalette::labelGrey), 22),
        }));
    list_ = new QVBoxLayout;
    list_->setSpacing(12);
    column->addLayout(list_);
    column->addStretch(1);
    // Has to follow the creation of list_, without which it returns at once.
    rebuildUsers();
    return WizardStepBody::scrolling(content);
}

// Empties the list and fills it from avatars_ and the links in mode_. It runs when the step is
// built, when avatars arrive and after a group is chosen.
void ModeDialog::rebuildUsers()
{
    if (!list_)
        return;
    // takeAt() gives up the layout item, which is deleted at once. Its widget is separate and goes
    // later, as it may still be handling an event.
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QPointer<ModeDialog> self(this);
    for (const Avatar& avatar : avatars_) {
        // Shared by the switch and the card around it. Whether to link or unlink is read from
        // mode_ when it runs, so both act alike and the switch's own value is not needed.
        const auto toggle = [self, avatar] {
            if (!self)
                return;
            // After a change by hand the links may no longer match the group, so the group is
            // dropped.
            self->group_ = std::nullopt;
            QStringList linked = self->mode_.linkedSmartIds();
            // The links hold smart ids, while isAvatarRegistered() takes the plain avatar id;
            // mixing the two would leave the entry unfound.
            const QString smartId = Avatar::getSmartId(avatar.id());
            if (self->mode_.isAvatarRegistered(avatar.id()))
                linked.removeAll(smartId);
            else
                linked.append(smartId);
            self->change(self->mode_.copyWith(Profile::Changes { .linkedSmartIds = linked }));
            // The dropdown shows no group any more; rebuilt after this tap is over.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    // The user may have gone to another step before the queued call runs, and that
                    // step should not be rebuilt for this.
                    if (self && self->step_ == 1)
                        self->buildStep();
                },
                Qt::QueuedConnection);
        };
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(
            new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 48 }));
        auto* texts = new QVBoxLayout;
        auto* name = new PlainLabel(avatar.name());
        KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(name);
        auto* role = new PlainLabel(title(avatar.userType()));
        KitTextStyle::regular(13, KitPalette::color(KitPalette::textGrey)).applyTo(role);
        texts->addWidget(name);
        texts->addWidget(role);
        line->addLayout(texts, 1);
        line->addWidget(new SwitchField(SwitchField::Params {
            .value = mode_.isAvatarRegistered(avatar.id()),
            .onChanged = [toggle](bool) { toggle(); },
        }));
        auto* card
            = new InkWellT(row, toggle, QStringLiteral("tid_mode_dialog_avatar_card_") + avatar.name());
        card->setBorderRadius(12);
        list_->addWidget(card);
    }
}

// Here list_ is the holder's own layout, so rebuildDays() can exchange the whole content without a
// new frame.
QWidget* ModeDialog::accessStep()
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = layout;
    rebuildDays();
    return holder;
}

// Draws the days again from mode_. The step is checked because list_ holds the user rows on step
// 1, and an edit can end after the user has gone back.
void ModeDialog::rebuildDays()
{
    if (!list_ || step_ != 2)
        return;
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QPointer<ModeDialog> self(this);
    list_->addWidget(ModeTimeTabs::drawTimeSlotsTab(
        mode_, s_.time,
        [self](const QString& day) {
            if (self)
                self->editDay(day).then([] {});
        },
        false));
}

// Takes over the edited mode and has the frame render again. It does not rebuild the step's
// content, so typing keeps its field; a caller whose change shows in other controls must rebuild
// those itself.
void ModeDialog::change(const Profile& mode)
{
    mode_ = mode;
    if (frame_)
        frame_->rerender();
}

// The day is taken by value, because the coroutine outlives the callback that passed it.
QCoro::Task<void> ModeDialog::editDay(QString day)
{
    QPointer<ModeDialog> self(this);
    QCoro::Task<std::optional<QList<TimeSlot>>> editing
        = ModeTimeTabs::editDaySlots(this, s_.time, mode_, day);
    const std::optional<QList<TimeSlot>> daySlots = co_await std::move(editing);
    // No result means there is nothing to take over; the dialog may also have closed during the
    // edit.
    if (!daySlots || !self)
        co_return;
    // Starts from the mode as it is now, not as it was when the editor opened, so changes made in
    // between are kept.
    self->mode_ = self->mode_.copyWith(Profile::Changes { .timeSlots = *daySlots });
    self->rebuildDays();
}

// Serves both as next and as save. On the first two steps it only queues the move and reports
// success; the last step stores the mode.
QCoro::Task<Outcome<void>> ModeDialog::submit()
{
    QPointer<ModeDialog> self(this);
    if (step_ < 2) {
        // After the press has finished with the button this rebuild removes.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                // Limited to the last step, so that two presses queued on step 1 end at 2 and not
                // past it.
                self->step_ = std::min(2, self->step_ + 1);
                self->buildStep();
            },
            Qt::QueuedConnection);
        co_return Outcome<void>::success();
    }
    // The mode and the service are taken out of the dialog before the wait, so storing does not
    // depend on the dialog staying open.
    const Profile mode = mode_;
    ProfileService& profiles = s_.profiles;
    QCoro::Task<Outcome<void>> storing = profiles.set(mode.id(), mode);
    const Outcome<void> stored = co_await std::move(storing);
    // On failure the dialog stays open with mode_ unchanged, so the user can press save again.
    if (!stored.ok()) {
        ToastSink::show(stored.error().message(), ToastType::ERROR);
        co_return stored;
    }
    // Comes after a successful store only; the dialog remains visible for closePauseMs before it
    // closes.
    co_await WizardPause { closePauseMs };
    // If it was closed during the pause there is nobody to emit the signal, but the mode is
    // stored, so this still counts as success.
    if (!self)
        co_return Outcome<void>::success();
    Q_EMIT self->saved(mode.id(), mode.displayName());
    BlurredPopup::close(self);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_mode_dialog.cpp"

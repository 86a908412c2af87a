#include "ui/mode_rules/temporary_rule_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/learning_cards_service.h"
#include "services/mode_rule_service.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "widgets/cards/temporary_rule_removal.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
void clearDialogLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QStringList namesOf(const QList<Profile>& modes)
{
    QStringList names;
    for (const Profile& mode : modes)
        names.append(mode.displayName());
    return names;
}
} // namespace

TemporaryRuleDialog::TemporaryRuleDialog(
    const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule, Look look, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , rule_(std::move(rule))
    , child_(std::move(child))
    , look_(std::move(look))
{
}

// The hub's listeners were registered with this view as their context: they go with it.
TemporaryRuleDialog::~TemporaryRuleDialog() = default;

std::optional<std::pair<Avatar, std::optional<ModeRule>>> TemporaryRuleDialog::childAndRule(
    const ModeRulesServices& services, const QVariantMap& arguments, const QString& view)
{
    const QString avatarId = arguments.value(QStringLiteral("avatarId")).toString();
    const HubStreams& streams = services.hub.streams();
    std::optional<Avatar> child;
    for (const Avatar& avatar : streams.listOfAvatars.currentValue().value_or(QList<Avatar> {})) {
        if (avatar.id() == avatarId)
            child = avatar;
    }
    if (!child) {
        services.log.warnN(QStringLiteral("Cannot open ") + view + QStringLiteral(": no child ") + avatarId);
        return std::nullopt;
    }
    std::optional<ModeRule> rule;
    const QVariant ruleId = arguments.value(QStringLiteral("ruleId"));
    if (ruleId.isValid() && !ruleId.isNull()) {
        for (const ModeRule& candidate :
            streams.listOfModeRules.currentValue().value_or(QList<ModeRule> {})) {
            if (candidate.id() == ruleId.toString())
                rule = candidate;
        }
    }
    return std::make_pair(*child, rule);
}

Profile TemporaryRuleDialog::allModes()
{
    Profile::Fields fields;
    fields.name = LocKey(QStringLiteral("sessions_page"), QStringLiteral("all_modes")).text();
    return Profile(ModeRule::all, fields);
}

QString TemporaryRuleDialog::text(const char* key) const
{
    return LocKey(look_.page, QString::fromLatin1(key)).text();
}

void TemporaryRuleDialog::build()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);

    auto* durations = new QGridLayout;
    durations->setHorizontalSpacing(12);
    const struct {
        int value;
        QString label;
        const char* id;
        int row;
        int column;
    } choices[] = {
        { thirtyMinutes, QStringLiteral("30 min"), "block_dialog_30_min", 0, 0 },
        { restOfDay, text("rest_of_day"), "block_dialog_rest_of_day", 0, 1 },
        { sixtyMinutes, QStringLiteral("60 min"), "block_dialog_60_min", 1, 0 },
        { custom, text("custom"), "block_dialog_custom", 1, 1 },
    };
    for (const auto& choice : choices) {
        const int value = choice.value;
        auto* radio = new RadioWidgetField(RadioWidgetField::Params {
            .value = duration_ == value,
            .onChanged =
                [this, value](bool on) {
                    if (on)
                        setDuration(value);
                },
            .text = choice.label,
        });
        radio->setObjectName(QString::fromLatin1(choice.id));
        radio->setProperty("duration", value);
        radios_.append(radio);
        durations->addWidget(radio, choice.row, choice.column);
    }
    column->addLayout(durations);

    customBox_ = new QWidget;
    customLayout_ = new QVBoxLayout(customBox_);
    customLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(customBox_);

    auto* modes = new QWidget;
    modeLayout_ = new QVBoxLayout(modes);
    modeLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modes);
    if (QWidget* extra = extraField())
        column->addWidget(extra);
    column->addStretch(1);
    body->setMinimumWidth(460);

    QList<DialogRightAction> actions;
    const std::optional<Account> account = s_.hub.streams().selectedAccount.currentValue();
    const std::optional<LearningCard> card
        = LearningCardsService::getCardById(QString::fromLatin1(look_.cardId));
    if (account && card) {
        actions.append(DialogRightAction {
            .icon = MaterialIconFont::icon(MaterialGlyph::school,
                DialogRightAction::colourFor(DialogRightAction::IconRole::School, false)),
            .role = DialogRightAction::IconRole::School,
            .label = card->title().text(),
            .onTap = [this] { openLearningCard(); },
        });
    }
    frame_ = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = StringExtensions::inject(text(look_.titleKey), child_.name()),
        .child = body,
        .onSave = [this] { return submit(); },
        .saveText = text(look_.submitKey),
        .saveButtonStyle = look_.submitStyle,
        .showCancel = true,
        .rightActions = actions,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    refreshCustom();

    // The modes and today's sessions are taken once, as they are when the dialog opens.
    HubStreams& streams = s_.hub.streams();
    streams.listOfProfiles.oneTimeListen(this, [this](const std::optional<QList<Profile>>& list) {
        setListOfModes(list.value_or(QList<Profile> {}));
    });
    streams.listOfTodaysAccountSessions.oneTimeListen(
        this, [this](const std::optional<QList<Session>>& list) {
            setListOfSessions(list.value_or(QList<Session> {}));
        });
}

void TemporaryRuleDialog::openLearningCard()
{
    ScreenOpeners::shared()
        .openView(this, QStringLiteral("StepsWidget"),
            QVariantMap { { QStringLiteral("cardId"), QString::fromLatin1(look_.cardId) },
                { QStringLiteral("status"), QStringLiteral("ACTIVE") }, { QStringLiteral("startStep"), 0 } },
            ScreenOpeners::Presentation::modalSheet)
        .then([](std::optional<QVariant>) {});
}

void TemporaryRuleDialog::setListOfModes(const QList<Profile>& modes)
{
    allModes_ = modes;
    QList<Profile> offered = offeredFrom(modes);
    std::stable_sort(offered.begin(), offered.end(),
        [](const Profile& a, const Profile& b) { return a.displayName() < b.displayName(); });
    offered_ = offered;
    sortListOfModes();
}

void TemporaryRuleDialog::setListOfSessions(const QList<Session>& sessions)
{
    QHash<QString, int> counts;
    for (const Session& session : sessions) {
        if (session.fields().avatarId == child_.id())
            counts[session.fields().profileId] += 1;
    }
    counts_ = counts;
    sortListOfModes();
}

QList<Profile> TemporaryRuleDialog::sortByUse(QList<Profile> modes, const QHash<QString, int>& counts)
{
    std::stable_sort(modes.begin(), modes.end(), [&counts](const Profile& a, const Profile& b) {
        const bool countedA = counts.contains(a.id());
        const bool countedB = counts.contains(b.id());
        if (countedA && countedB)
            return counts.value(a.id()) > counts.value(b.id());
        if (countedA != countedB)
            return countedA;
        return a.displayName() < b.displayName();
    });
    return modes;
}

void TemporaryRuleDialog::sortListOfModes()
{
    if (!offered_ || !counts_)
        return;
    offered_ = sortByUse(*offered_, *counts_);
    selection_.clear();
    if (rule_) {
        for (const Profile& mode : *offered_) {
            if (rule_->modes().contains(mode.id()))
                selection_.append(mode);
        }
    }
    if (selection_.isEmpty())
        selection_ = { allModes() };
    rebuildModeField();
}

void TemporaryRuleDialog::rebuildModeField()
{
    clearDialogLayout(modeLayout_);
    QList<Profile> items { allModes() };
    items.append(offered_.value_or(QList<Profile> {}));
    const std::optional<QString> allRowId = look_.allModesRowId;
    auto* field = new MultiDropdownField<Profile>(MultiDropdownField<Profile>::Params {
        .id = QStringLiteral("global::mode"),
        .label = LocKey(QStringLiteral("global"), QStringLiteral("mode")).text(),
        .items = items,
        .selectedItems = selection_,
        .itemLabel = [](const Profile& mode) { return mode.displayName(); },
        .selectedItemBuilder = [](const Profile& mode) -> QWidget* {
            auto* chip = new QWidget;
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            if (mode.id() != ModeRule::all)
                row->addWidget(new ModeImageWidget(18, mode));
            row->addWidget(new PlainLabel(mode.displayName()));
            return chip;
        },
        .listItemBuilder = [allRowId](const Profile& mode, bool selected) -> QWidget* {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(8, 4, 8, 4);
            // The kit's tick, drawn for the row's state; the row takes the click.
            auto* tick = new CheckboxField(CheckboxField::Params { .value = selected });
            tick->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(tick);
            if (mode.id() != ModeRule::all) {
                row->addWidget(new ModeImageWidget(24, mode));
                line->setObjectName(QStringLiteral("tid_select_mode_") + mode.displayName());
            } else if (allRowId) {
                line->setObjectName(*allRowId);
            }
            row->addWidget(new PlainLabel(mode.displayName()), 1);
            return line;
        },
        .adjustSelection = [](const QList<Profile>& previous, const QList<Profile>& next)
            -> std::optional<QList<Profile>> { return adjustSelection(previous, next); },
        .onChanged = [this](const QList<Profile>& chosen) { setSelection(chosen); },
        .errorText = modeError_,
    });
    modeField_ = field;
    modeLayout_->addWidget(field);
}

QList<Profile> TemporaryRuleDialog::adjustSelection(
    const QList<Profile>& previous, const QList<Profile>& next)
{
    const auto holdsAll = [](const QList<Profile>& list) {
        return std::any_of(
            list.begin(), list.end(), [](const Profile& p) { return p.id() == ModeRule::all; });
    };
    if (!holdsAll(previous) && holdsAll(next))
        return { allModes() };
    if (holdsAll(previous) && next.size() >= 2) {
        QList<Profile> without;
        for (const Profile& mode : next) {
            if (mode.id() != ModeRule::all)
                without.append(mode);
        }
        return without;
    }
    return next;
}

void TemporaryRuleDialog::setSelection(const QList<Profile>& selection)
{
    selection_ = selection;
    modeError_ = std::nullopt;
    if (modeField_)
        modeField_->setErrorText(std::nullopt);
}

void TemporaryRuleDialog::setDuration(int duration)
{
    duration_ = duration;
    for (RadioWidgetField* radio : radios_)
        radio->setValue(radio->property("duration").toInt() == duration);
    customError_ = std::nullopt;
    refreshCustom();
}

void TemporaryRuleDialog::refreshCustom()
{
    clearDialogLayout(customLayout_);
    if (duration_ != custom)
        return;
    customLayout_->addWidget(customField());
    if (customError_) {
        auto* error = new PlainLabel(*customError_);
        error->setObjectName(QStringLiteral("block_dialog_custom_error"));
        QPalette errorInk = error->palette();
        errorInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::errorRed));
        error->setPalette(errorInk);
        customLayout_->addWidget(error);
    }
}

QDateTime TemporaryRuleDialog::endMoment() const
{
    switch (duration_) {
    case custom:
        return customEnd();
    case restOfDay:
        return s_.time.nowAtDayEnd();
    default:
        return s_.time.dateTimeNow().addSecs(duration_ * 60LL);
    }
}

QCoro::Task<Outcome<void>> TemporaryRuleDialog::submit()
{
    QPointer<TemporaryRuleDialog> self(this);
    const QDateTime end = endMoment();
    // An end already past would be a block or pass that never takes effect.
    if (duration_ == custom && end <= s_.time.dateTimeNow()) {
        customError_ = text("error_end_not_in_future");
        refreshCustom();
        co_return Error(QStringLiteral("invalid-argument"), *customError_);
    }
    if (selection_.isEmpty()) {
        modeError_
            = LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_select_modes")).text();
        if (modeField_)
            modeField_->setErrorText(modeError_);
        co_return Error(QStringLiteral("invalid-argument"), *modeError_);
    }
    const bool everyMode = std::any_of(
        selection_.begin(), selection_.end(), [](const Profile& mode) { return mode.id() == ModeRule::all; });
    QStringList modeIds;
    if (everyMode) {
        modeIds = { ModeRule::all };
    } else {
        for (const Profile& mode : selection_)
            modeIds.append(mode.id());
    }
    const QStringList selectedNames = namesOf(selection_);
    const ModeRulesServices& s = s_;
    const Avatar child = child_;
    const std::optional<ModeRule> replaced = rule_;
    const LearningActionEnum learningAction = look_.learningAction;
    const QString created = createdText(everyMode, selectedNames, end);
    const QString success = StringExtensions::inject(text(look_.successKey), child.name());
    QStringList replacedNames;
    if (replaced) {
        for (const Profile& mode : allModes_) {
            if (replaced->modes().contains(mode.id()))
                replacedNames.append(mode.displayName());
        }
    }
    const QString removed = replaced ? removedText(replacedNames) : QString();

    // The new rule first: the child is never left without the block or pass the log tells of.
    // The tasks are named first: GCC 12 mishandles some co_await expressions.
    QCoro::Task<Outcome<QString>> creating = create(modeIds, Timestamp::fromDateTime(end));
    const Outcome<QString> made = co_await std::move(creating);
    if (!made.ok()) {
        ToastSink::show(made.error().message(), ToastType::ERROR);
        co_return made.error();
    }
    if (replaced) {
        QCoro::Task<Outcome<void>> removing = TemporaryRuleRemoval::removeAndRecord(
            s.modeRules, s.actions, *replaced, removed, child.userId());
        const Outcome<void> gone = co_await std::move(removing);
        if (!gone.ok()) {
            ToastSink::show(gone.error().message(), ToastType::ERROR);
            co_return gone;
        }
    }
    if (const std::optional<Account> account = s.hub.streams().selectedAccount.currentValue()) {
        QCoro::Task<Outcome<void>> marking = s.learningCards.readyForReviewByAction(*account, learningAction);
        static_cast<void>(co_await std::move(marking));
    }
    QCoro::Task<Outcome<void>> recording = s.actions.modeRuleAction(created, std::nullopt, child.userId());
    static_cast<void>(co_await std::move(recording));
    ToastSink::show(success);
    if (self)
        BlurredPopup::close(self);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_temporary_rule_dialog.cpp"

/*
 * Shows surveys in one of two forms, chosen in build() by whether the user is a super admin: a
 * table for managing them, or a list of cards to vote on. Streams feed the fields surveys_ and
 * votes_, and each change goes through updState(), which leads back to build(). Actions run as
 * coroutines: they copy what they need, await the service, report the outcome in a toast and emit
 * written(). After an await they check a guarded pointer before touching the screen, since it may
 * have been closed meanwhile.
 */
#include "ui/surveys/surveys_screen_mobile_web.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/survey_service.h"
#include "ui/surveys/survey_card.h"
#include "ui/surveys/survey_dialog.h"
#include "ui/surveys/survey_results.h"
#include "ui/surveys/surveys_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/async_action.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("surveys"))
{
    return LocKey(page, key).text();
}

void clearScreen(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The limit applies to the text kept, not to the result: at 160 a longer text comes out as 163
// characters, while one of exactly 160 is left as it is.
QString cut(const QString& text, int length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

// No selected user and a user without an address both come out as nullopt.
std::optional<QString> selectedEmail(SelectedDependenciesService& hub)
{
    const std::optional<User>& user = hub.streams().selectedUser.currentValue();
    return user ? user->email() : std::nullopt;
}

void showFailure(const Outcome<void>& outcome)
{
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

} // namespace

SurveysScreenMobileWeb::SurveysScreenMobileWeb(const SurveysServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("SurveysScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("surveys_loading"));
}

// A virtual call from a destructor runs this class's own version, so the clean-up here happens
// even if nobody called dispose() before.
SurveysScreenMobileWeb::~SurveysScreenMobileWeb()
{
    dispose();
}

void SurveysScreenMobileWeb::dispose()
{
    surveysSubscription_.cancel();
    votesSubscription_.cancel();
    // The flag lets the listener be removed once, however often dispose() runs, and skips the
    // removal when postInit() never registered one.
    if (listening_) {
        s_.hub.streams().selectedAvatar.removeListener(avatarListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QList<Survey> SurveysScreenMobileWeb::offered(const QList<Survey>& surveys, const QList<SurveyVote>& votes)
{
    // The ids go into a set first, so each survey needs one lookup. With surveys a, b (switched
    // off) and c, and a vote for a, only c is shown.
    QSet<QString> answered;
    for (const SurveyVote& vote : votes)
        answered.insert(vote.surveyId());
    QList<Survey> shown;
    for (const Survey& survey : surveys) {
        if (survey.enabled() && !answered.contains(survey.id()))
            shown.append(survey);
    }
    return shown;
}

QCoro::Task<void> SurveysScreenMobileWeb::postInit()
{
    QPointer<SurveysScreenMobileWeb> self(this);
    surveysSubscription_ = s_.surveys.getAllSurveys().listen([self](const QList<Survey>& surveys) {
        if (self)
            self->updState([self, surveys] { self->surveys_ = surveys; });
    });
    ValueStreamController<Avatar>& avatars = s_.hub.streams().selectedAvatar;
    listening_ = true;
    // The current avatar is also handed over by hand below, so the votes are requested without
    // waiting for the next change. Hearing the same avatar twice does no harm, as
    // onAvatarChanged() ignores a repeat.
    avatarListener_
        = avatars.listen(this, [this](const std::optional<Avatar>& avatar) { onAvatarChanged(avatar); });
    onAvatarChanged(avatars.currentValue());
    co_return;
}

void SurveysScreenMobileWeb::onAvatarChanged(const std::optional<Avatar>& avatar)
{
    const std::optional<QString> id = avatar ? std::optional<QString>(avatar->id()) : std::nullopt;
    // An unset avatarId_ could mean "not heard yet" or "no avatar selected"; avatarKnown_ tells
    // them apart. Without it, a first call with no avatar would look like a repeat and be skipped.
    if (avatarKnown_ && id == avatarId_)
        return;
    avatarKnown_ = true;
    avatarId_ = id;
    // The previous avatar's votes go at once, or they would hide surveys the new one has not
    // answered. Until the new votes arrive, every switched-on survey is on offer.
    votes_.clear();
    votesSubscription_.cancel();
    if (id) {
        QPointer<SurveysScreenMobileWeb> self(this);
        votesSubscription_ = s_.surveys.getAvatarVotes(*id).listen([self](const QList<SurveyVote>& votes) {
            if (self)
                self->updState([self, votes] { self->votes_ = votes; });
        });
    }
    updState();
}

void SurveysScreenMobileWeb::build()
{
    if (!initialised())
        return;
    if (isSuperAdmin()) {
        // The table is made once and kept: it has a survey stream of its own, so a rebuild caused
        // by surveys_ or votes_ need not touch it.
        if (!table_ || !tableForStaff_)
            makeAdminTable();
        return;
    }
    if (table_) {
        // The table's parent is the panel made in makeAdminTable(); deleting the panel takes the
        // table with it, so the pointer must be cleared too.
        delete table_->parentWidget();
        table_ = nullptr;
    }
    drawGeneralList();
}

void SurveysScreenMobileWeb::drawGeneralList()
{
    // Unset means the surveys have not arrived, which is not the same as an empty list: the
    // message about no surveys must wait until they have.
    if (!surveys_)
        return;
    // The scroll area is built once and later calls replace only the cards inside it.
    if (!list_) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("surveys_list"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* body = new QWidget(scroll);
        cards_ = new QVBoxLayout(body);
        cards_->setContentsMargins(16, 16, 16, 16);
        cards_->setSpacing(12);
        scroll->setWidget(body);
        frame_->showContent(scroll);
        list_ = scroll;
    }
    clearScreen(cards_);
    QWidget* body = cards_->parentWidget();
    const QList<Survey> shown = offered(*surveys_, votes_);
    if (shown.isEmpty()) {
        auto* none = new PlainLabel(_loc(QStringLiteral("no_surveys_available")), body);
        none->setObjectName(QStringLiteral("tid_no_surveys"));
        none->setAlignment(Qt::AlignCenter);
        KitTextStyle::regular(14, KitPalette::color(KitPalette::mutedGrey)).applyTo(none);
        cards_->addWidget(none);
        // The stretch keeps the content at the top. clearScreen() removes it as well: a spacer has
        // no widget, and deleting null does nothing.
        cards_->addStretch(1);
        return;
    }
    for (const Survey& survey : shown) {
        auto* card = new SurveyCard(s_.surveys, survey, false, body);
        // The survey is captured by copy, because the list it comes from ends with this function
        // while the card lives on.
        connect(card, &SurveyCard::voted, this, [this, survey](int index) { vote(survey, index); });
        cards_->addWidget(card);
    }
    cards_->addStretch(1);
}

// The parameters are taken by value because the coroutine may still run after its caller's objects
// are gone.
QCoro::Task<void> SurveysScreenMobileWeb::vote(Survey survey, int optionIndex)
{
    QPointer<SurveysScreenMobileWeb> self(this);
    // This reference into the stream is read only before the await; the id is copied out first, as
    // the selected avatar may change while the vote is being written.
    const std::optional<Avatar>& avatar = s_.hub.streams().selectedAvatar.currentValue();
    const QString accountId = s_.holder.accountId().currentValue().value_or(QString());
    if (!avatar || accountId.isEmpty()) {
        ToastSink::show(_loc(QStringLiteral("vote_not_recorded")), ToastType::WARNING);
        // A refused vote is announced too, so whoever waits for written() is not left hanging.
        Q_EMIT written();
        co_return;
    }
    const QString surveyId = survey.id();
    const QString avatarId = avatar->id();
    const std::optional<QString> email = selectedEmail(s_.hub);
    // Named before the await: GCC 12 destroys temporaries of an awaited call twice.
    QCoro::Task<Outcome<bool>> voting = s_.surveys.vote(surveyId, avatarId, accountId, optionIndex, email);
    const Outcome<bool> voted = co_await std::move(voting);
    if (!self)
        co_return;
    // There are three results: an error shows its own message, true thanks the voter, and false
    // means the call went through but the vote was not recorded.
    if (!voted.ok())
        ToastSink::show(voted.error().message(), ToastType::ERROR);
    else if (voted.value())
        ToastSink::show(_loc(QStringLiteral("thank_you_for_time")), ToastType::SUCCESS);
    else
        ToastSink::show(_loc(QStringLiteral("vote_not_recorded")), ToastType::WARNING);
    Q_EMIT written();
}

// Switches a survey, not this widget, although QWidget has a setEnabled() of its own. The id is a
// copy, so it stays valid across the await.
QCoro::Task<void> SurveysScreenMobileWeb::setEnabled(QString id, bool enabled)
{
    QPointer<SurveysScreenMobileWeb> self(this);
    QCoro::Task<Outcome<void>> switching = s_.surveys.setEnabled(id, enabled);
    const Outcome<void> done = co_await std::move(switching);
    // The failure is shown even when the screen has closed by now, as the toast does not depend on
    // it.
    showFailure(done);
    if (self)
        Q_EMIT written();
}

QCoro::Task<void> SurveysScreenMobileWeb::addSurvey()
{
    QPointer<SurveysScreenMobileWeb> self(this);
    // The box is shared by the slot and this coroutine, so it stays valid for whichever of them
    // lasts longer. It is still empty if the dialog closes without a save.
    auto chosen = std::make_shared<std::optional<Survey>>();
    auto* dialog = new SurveyDialog(std::nullopt, {}, globalDataHolder());
    connect(dialog, &SurveyDialog::saved, this, [chosen](const Survey& survey) { *chosen = survey; });
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
    if (!self || !*chosen)
        co_return;
    const Survey& made = **chosen;
    Survey::Fields f {
        .id = made.id(), .mapKey = made.mapKey(), .enabled = made.enabled(), .createdAt = made.createdAt()
    };
    // The dialog knows nothing of the author, so the survey is put together again from its fields
    // with the selected user's address added.
    f.createdBy = selectedEmail(s_.hub);
    const Survey added(f);
    QCoro::Task<Outcome<void>> adding = s_.surveys.add(added);
    const Outcome<void> stored = co_await std::move(adding);
    showFailure(stored);
    if (self)
        Q_EMIT written();
}

QCoro::Task<void> SurveysScreenMobileWeb::editSurvey(Survey survey)
{
    QPointer<SurveysScreenMobileWeb> self(this);
    auto chosen = std::make_shared<std::optional<Survey>>();
    // The dialog gets its own way to delete. The handler can be called after this screen is gone,
    // in which case it answers false and removes nothing.
    auto* dialog = new SurveyDialog(
        survey,
        [self, survey]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            QCoro::Task<bool> deleting = self->deleteSurvey(survey);
            co_return co_await std::move(deleting);
        },
        globalDataHolder());
    connect(dialog, &SurveyDialog::saved, this, [chosen](const Survey& edited) { *chosen = edited; });
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
    // Closing the dialog without a save ends here, and so does a deletion that emits no save;
    // deleteSurvey() has then already emitted written(). An empty id names no record to update.
    if (!self || !*chosen || survey.id().isEmpty())
        co_return;
    const QString id = survey.id();
    // Only the two values the dialog can change are sent, so this update does not carry the
    // survey's other fields.
    const DocumentMap fields { { QStringLiteral("mapKey"), (*chosen)->mapKey() },
        { QStringLiteral("enabled"), (*chosen)->enabled() } };
    QCoro::Task<Outcome<void>> updating = s_.surveys.update(id, fields);
    const Outcome<void> updated = co_await std::move(updating);
    showFailure(updated);
    if (self)
        Q_EMIT written();
}

QCoro::Task<bool> SurveysScreenMobileWeb::deleteSurvey(Survey survey)
{
    QPointer<SurveysScreenMobileWeb> self(this);
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = ConfirmationTitle::SURVEY(),
        .message = ConfirmationMessage::SURVEY(),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    // The action captures the service and the id instead of the screen, so it can finish its work
    // even if the screen closes while the removal runs.
    SurveyService* surveys = &s_.surveys;
    const QString id = survey.id();
    const AsyncAction removing = [surveys, id]() -> QCoro::Task<Outcome<void>> {
        QCoro::Task<Outcome<void>> removal = surveys->remove(id);
        const Outcome<void> removed = co_await std::move(removal);
        showFailure(removed);
        // The outcome goes back to the confirmation dialog, whose own answer then becomes the
        // result of this function.
        co_return removed;
    };
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, removing);
    const bool deleted = co_await std::move(confirming);
    if (self)
        Q_EMIT written();
    co_return deleted;
}

void SurveysScreenMobileWeb::makeAdminTable()
{
    tableForStaff_ = true;
    // The list shown to others goes, with its cards.
    delete list_;
    list_ = nullptr;
    // The layout went with the list that held it. Both pointers must be null, or drawGeneralList()
    // would take the deleted list for a live one.
    cards_ = nullptr;
    SurveyService* surveys = &s_.surveys;
    const QString enabledText = _loc(QStringLiteral("enabled"), QStringLiteral("global"));
    const QString disabledText = _loc(QStringLiteral("disabled"), QStringLiteral("global"));

    AdvancedTableParams<Survey> params;
    // The filters passed in are not used: the stream carries all surveys whatever is chosen.
    params.dataStream = [surveys](const QList<TableFilter>&) {
        return std::optional<Stream<QList<Survey>>>(surveys->getAllSurveys());
    };
    // The order of the columns must match the widgets returned by desktopRowBuilder: text,
    // results, switch. The results column has no getValue, as its content is a live widget rather
    // than one value.
    params.columns = {
        CellWidget<Survey> {
            .columnName = _loc(QStringLiteral("survey"), QStringLiteral("global")),
            .getValue = [](const Survey& s) { return CellValue(s.body()); },
            .sortable = true,
            .width = 1,
        },
        CellWidget<Survey> {
            .columnName = _loc(QStringLiteral("results"), QStringLiteral("global")), .width = 1.2 },
        CellWidget<Survey> {
            .columnName = _loc(QStringLiteral("status"), QStringLiteral("global")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [enabledText, disabledText](
                            const Survey& s) { return CellValue(s.enabled() ? enabledText : disabledText); },
            .sortable = true,
            .width = 0.5,
        },
    };
    AdvancedTableViewParams<Survey> view;
    view.desktopRowBuilder = [this, surveys](const Survey& survey, QWidget* parent) {
        auto* body = new MarkdownText(
            MarkdownText::Params {
                .text = cut(survey.body(), 160),
                .style = KitTextStyle::regular(
                    14, KitPalette::color(survey.enabled() ? KitPalette::darkText : KitPalette::mutedGrey)),
            },
            parent);
        body->setObjectName(QStringLiteral("tid_survey_body_") + survey.id());
        // Each row's results widget listens to its own survey's votes, so a new vote redraws that
        // widget and not the table.
        auto* results = new SurveyResults(*surveys, survey, true, parent);
        auto* holder = new QWidget(parent);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        const QString id = survey.id();
        // The callback keeps a copy of the id, not the survey reference, which is only known to be
        // good during this call.
        auto* toggle = new SwitchField(
            SwitchField::Params {
                .value = survey.enabled(),
                .onChanged = [this, id](bool on) { setEnabled(id, on); },
            },
            holder);
        toggle->setObjectName(QStringLiteral("tid_survey_switch_") + id);
        row->addWidget(toggle, 0, Qt::AlignCenter);
        return QList<QWidget*> { body, results, holder };
    };
    view.mobile.cardBuilder = [this, surveys](const Survey& survey, QWidget* parent) {
        auto* card = new SurveyCard(*surveys, survey, true, parent);
        const QString id = survey.id();
        connect(card, &SurveyCard::enabledChanged, this, [this, id](bool on) { setEnabled(id, on); });
        return card;
    };
    // The returned task is not awaited: a QCoro coroutine starts at once and carries on by itself
    // after the tap handler returns.
    view.onRowTap = [this](const Survey& survey) { editSurvey(survey); };
    view.rowTestId = [](const Survey& survey) {
        return std::optional<QString>(QStringLiteral("tid_survey_row_") + survey.id());
    };
    view.tableId = QStringLiteral("surveys_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 96;
    view.headerActionsBuilder
        = [this](const QList<Survey>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* parent) {
              auto* add = new ProgressButton(
                  ProgressButton::Params {
                      .id = QStringLiteral("surveys::add_survey"),
                      .onPressed = [this] { addSurvey(); },
                      .styles = ButtonStyles::PRIMARY_OUTLINED(),
                      .text = _loc(QStringLiteral("add_survey")),
                      .icon = MaterialIconFont::icon(
                          MaterialGlyph::add, KitPalette::color(KitPalette::accentBlue), 20),
                  },
                  parent);
              return static_cast<QWidget*>(add);
          };
    table_ = new AdvancedTableWidget<Survey>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("surveys_table_widget"));
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("surveys_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    // The table moves from the screen into the panel, and build() relies on that parent when it
    // takes the table down.
    table_->setParent(panel);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_surveys_screen_mobile_web.cpp"

/*
 * Runs the sign-up wizard as a state machine over step_, record_ and templates_. postInit() loads
 * the stored record and starts listening for the account and the activity templates; build() shows
 * a waiting screen until all of these are there, then the page of the current step. Page signals
 * go through edit(), which replaces record_ and syncs the live page. nextStep() checks the page,
 * stores the record and moves on, or submits everything on the last step; back() moves one step
 * down or offers to sign out. The coroutines keep a copy of alive_ so that they can tell, after
 * waiting, whether the view still exists.
 */
#include "ui/onboarding/onboarding_view.h"

#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/exception.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/time_service.h"
#include "foundation/toast_type.h"
#include "foundation/url_opener.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/activity_template_service.h"
#include "services/auth_service.h"
#include "ui/onboarding/onboarding_activities_page.h"
#include "ui/onboarding/onboarding_details_page.h"
#include "ui/onboarding/onboarding_dots.h"
#include "ui/onboarding/onboarding_info_pages.h"
#include "ui/onboarding/onboarding_kids_page.h"
#include "ui/onboarding/onboarding_services.h"
#include "ui/onboarding/onboarding_texts.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/images/cover_picture.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"
#include "widgets/waiting/waiting_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int headerButtonSize = 58;
constexpr int logoHeight = 56;
constexpr int nextHeight = 48;
// A share of the whole view's width, not of the left half: a view 1280 wide gives 307.2, cut to a
// button of 307.
constexpr double nextWidthShare = 0.24;
const QString topLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");
// build() completes this with valueName(step_) and ".png", so a step that is renamed or added
// needs a picture of the matching name.
const QString stepPicture = QStringLiteral("assets/images/web_onboarding/signup_desktop_");
const QString testimonialsPath = QStringLiteral("/testimonials");

// The switch has no default, which lets the compiler warn when a new step has no event. The return
// after it only serves values outside the enumeration.
GaEvents eventOf(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::INTRO_DETAILS:
        return GaEvents::ONBOARDING_INTRO_DETAILS;
    case OnboardingStep::DETAILS:
        return GaEvents::ONBOARDING_DETAILS;
    case OnboardingStep::INTRO_KIDS:
        return GaEvents::ONBOARDING_INTRO_KIDS;
    case OnboardingStep::KIDS:
        return GaEvents::ONBOARDING_KIDS;
    case OnboardingStep::ACTIVITIES:
        return GaEvents::ONBOARDING_ACTIVITIES;
    case OnboardingStep::TESTIMONIALS:
        return GaEvents::ONBOARDING_TESTIMONIALS;
    case OnboardingStep::COMPARABLE_PRODUCTS:
        return GaEvents::ONBOARDING_COMPARABLE_PRODUCTS;
    }
    return GaEvents::ONBOARDING_INTRO_DETAILS;
}

// Without an analytics instance the event is dropped.
void onboardingLog(GaEvents event)
{
    if (FirebaseAnalyticsService* analytics = FirebaseAnalyticsService::instance())
        analytics->logEvent(event);
}

} // namespace

// The services are kept by reference, so the struct passed in must outlive the view. The order of
// the two pages added to root_ matters: build() selects them by number, 0 for the waiting screen
// and 1 for the frame.
OnboardingView::OnboardingView(const OnboardingServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("OnboardingView"));
    root_ = new QStackedWidget;
    root_->addWidget(
        new WaitingScreen(QStringLiteral("OnboardingView"), {}, DesktopBackgroundType::GRADIENT));
    root_->addWidget(buildFrame());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
}

// Clearing the flag reaches coroutines that are still suspended, as they share it through their
// own pointer. The subscription is cancelled because its callback captures this view.
OnboardingView::~OnboardingView()
{
    *alive_ = false;
    templatesSubscription_.cancel();
}

void OnboardingView::dispose()
{
    templatesSubscription_.cancel();
    BaseState::dispose();
}

// Called once, from the constructor, before there is any record. It therefore leaves the scroll
// area, the dots and the picture empty, and build() fills them later. Both halves have stretch 1
// and share the width equally.
QWidget* OnboardingView::buildFrame()
{
    auto* frame = new QWidget;
    auto* halves = new QHBoxLayout(frame);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(24, 16, 24, 24);
    auto* header = new QHBoxLayout;
    // The radius of 29 is half the 58 pixel side, which makes the button a circle; alpha 51 of 255
    // is a white fill at 20 percent.
    backButton_ = new ZtIconButton(ZtIconButton::Params {
        .icon = QIcon(MaterialIconFont::pixmap(MaterialGlyph::arrowBack, QColor(Qt::white), 24)),
        .onPressed = [this] { back().then([] {}); },
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("back")).text(),
        .id = QStringLiteral("tid_onboarding_back"),
        .style = ButtonStyle { .fill = QColor(255, 255, 255, 51), .radius = headerButtonSize / 2.0 },
    });
    backButton_->setFixedSize(headerButtonSize, headerButtonSize);
    header->addWidget(backButton_);
    // Takes the same square as the back button, so that build() can swap the two without the
    // header moving.
    backSpinner_ = ImageU::mediumWhiteSpinner();
    backSpinner_->setFixedSize(headerButtonSize, headerButtonSize);
    backSpinner_->hide();
    header->addWidget(backSpinner_);
    header->addWidget(ImageU::asset(topLogo, ImageOptions { .height = logoHeight }), 1, Qt::AlignCenter);
    LocalisationServiceNew* localisation = &services_.localisation;
    auto* lang = new LangSelector(LangSelector::Params {
        .sync = [localisation] { return localisation->sync(); },
        .preferences = &services_.preferences,
        .onLanguageChanged =
            [this](LangEnum) {
                // The pages read their texts when drawn.
                pageStep_.reset();
                // With pageStep_ empty, build() finds it different from step_ and draws the same
                // step again in the new language. The new page is filled from record_ and
                // sources_, so the answers given so far are shown again.
                updState();
            },
    });
    lang->setFixedWidth(LangSelector::buttonWidth);
    header->addWidget(lang);
    column->addLayout(header);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("onboarding_page_scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    KitScrollStyle::apply(scroll_, Qt::transparent, KitScrollStyle::onDarkHandle());
    column->addWidget(scroll_, 1);
    dots_ = new OnboardingDots;
    column->addWidget(dots_, 0, Qt::AlignHCenter);
    next_ = new ProgressButton(ProgressButton::Params {
        .id = OnboardingTexts::testId("next_button"),
        .onPressedAsync = [this] { return nextStep(); },
        .styles = ButtonStyles::PRIMARY_WHITE(),
        .text = OnboardingTexts::text("next_button"),
        .height = nextHeight,
    });
    column->addWidget(next_, 0, Qt::AlignHCenter);
    halves->addWidget(UIExtension::wrapGradientNew(left), 1);

    picture_ = new CoverPicture;
    picture_->setObjectName(QStringLiteral("onboarding_picture"));
    halves->addWidget(picture_, 1);
    return frame;
}

// Worked out anew on each call, since adding the first child or removing the last one changes the
// list. Remember a step by its value and not by its position, which can shift between two calls.
QList<OnboardingStep> OnboardingView::getAllowedSteps() const
{
    QList<OnboardingStep> steps = enumValues<OnboardingStep>();
    if (!record_ || record_->children().isEmpty())
        steps.removeAll(OnboardingStep::ACTIVITIES);
    return steps;
}

QCoro::Task<void> OnboardingView::postInit()
{
    const std::shared_ptr<bool> alive = alive_;
    std::optional<OnboardingEntity> record;
    bool unreadable = false;
    // A handler may not contain co_await, so the catch block only sets a flag and the stored
    // record is removed after it.
    try {
        const std::optional<DocumentMap> stored = co_await services_.preferences.getOnboard();
        if (stored)
            record = OnboardingEntity::fromJson(*stored);
    } catch (const Exception& e) {
        // A record that no longer reads counts as none: it would hold the wizard forever.
        services_.log.error(QStringLiteral("Unreadable onboarding record removed: ") + e.message(),
            DocumentMap { { QStringLiteral("class"), QStringLiteral("OnboardingView") },
                { QStringLiteral("method"), QStringLiteral("postInit") } });
        unreadable = true;
    }
    if (unreadable)
        co_await services_.preferences.cleanOnboard();
    // The view may have been destroyed while the preferences were read. The local pointer can
    // still be asked, whereas everything below uses members.
    if (!*alive)
        co_return;
    if (!record) {
        // Queued, so that navigation starts from the event loop after this coroutine has ended and
        // not in the middle of it. With the view as context object, Qt drops the call if the view
        // is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (SecurePlatform::isDesktopHost())
                    NavigationService::instance().navigateToSplash();
                else
                    leaveFor(WebRouter::initialRoute);
            },
            Qt::QueuedConnection);
        co_return;
    }
    // step_ is set before record_ because build() treats a present record as one of its signs that
    // a step can be drawn.
    step_ = record->getInitialStep();
    onboardingLog(eventOf(step_));
    record_ = std::move(record);
    urlQuery_ = services_.preferences.getUrlQueryParams();
    services_.hub.streams().selectedAccount.listen(
        this, [this](const std::optional<Account>& account) { setAccount(account); });
    if (std::optional<Stream<QList<ActivityTemplate>>> stream
        = services_.templates.activityTemplatesStream()) {
        templatesSubscription_ = stream->listen([this](const QList<ActivityTemplate>& templates) {
            updState([this, templates] { templates_ = templates; });
        });
    } else {
        // Without a selected account there is nothing to choose from; the wizard goes on.
        templates_ = QList<ActivityTemplate> {};
    }
}

// Takes the ticked sources from the account's analytics data. Each account that arrives replaces
// the whole list; no account, or a trafficSource that is missing or not a list, leaves it empty.
// The details page gets the new ticks directly, because build() does not redraw a step that is
// already shown.
void OnboardingView::setAccount(const std::optional<Account>& account)
{
    QStringList sources;
    if (account) {
        const DocumentValue* traffic = account->fields().analyticsData.find(QStringLiteral("trafficSource"));
        if (traffic && traffic->isList()) {
            for (const DocumentValue& entry : traffic->toList())
                sources.append(entry.toText());
        }
    }
    updState([this, sources] {
        sources_ = sources;
        if (auto* details = qobject_cast<OnboardingDetailsPage*>(page_))
            details->setSources(sources_);
    });
}

void OnboardingView::build()
{
    // An unset templates_ means that the templates have not arrived yet, while an empty list
    // counts as an answer. Keep the two apart, or the wizard either waits forever or shows the
    // activities too early.
    const bool ready = record_ && initialised() && templates_;
    root_->setCurrentIndex(ready ? 1 : 0);
    if (!ready)
        return;
    // A page is made only when the step changes or pageStep_ was reset. Other rebuilds, such as
    // one after each typed letter, keep the widget and with it the focus and the cursor.
    if (pageStep_ != step_) {
        pageStep_ = step_;
        // Cleared before drawing, since the old page is deleted below and edit() would otherwise
        // sync a dead widget. drawStep() sets one of them again where the step needs it.
        kidsPage_ = nullptr;
        activitiesPage_ = nullptr;
        page_ = drawStep(step_);
        // takeWidget() hands ownership back, so the old page must be deleted here; on the first
        // build it returns null, which delete accepts.
        delete scroll_->takeWidget();
        scroll_->setWidget(page_);
        picture_->setPath(stepPicture + valueName(step_) + QStringLiteral(".png"));
    }
    dots_->setSteps(getAllowedSteps(), step_, !record_->children().isEmpty());
    next_->setLoading(busy_);
    next_->setFixedWidth(static_cast<int>(width() * nextWidthShare));
    backButton_->setVisible(!backBusy_);
    backSpinner_->setVisible(backBusy_);
}

// The single way in for changed answers. The kids and activities pages are synced in place because
// an edit can change which children they show; the details page already holds the text that was
// typed. Nothing is written to the preferences here, that waits for nextStep().
void OnboardingView::edit(const OnboardingEntity& record)
{
    record_ = record;
    if (kidsPage_)
        kidsPage_->sync(record);
    if (activitiesPage_)
        activitiesPage_->sync(record);
    updState();
}

int OnboardingView::indexOf(OnboardingStep, const QString& childId) const
{
    if (!record_)
        return -1;
    const QList<OnboardingChildEntity>& children = record_->children();
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i).id() == childId)
            return i;
    }
    return -1;
}

// Makes a fresh page from the current record and connects its signals. The caller puts the page
// into the scroll area, which then owns it. Child signals carry an id that is turned into an index
// only when the signal arrives, because positions change as children are added and removed.
QWidget* OnboardingView::drawStep(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::INTRO_DETAILS:
        return OnboardingInfoPages::introDetailsView();
    case OnboardingStep::DETAILS: {
        auto* page = new OnboardingDetailsPage(*record_, sources_);
        connect(page, &OnboardingDetailsPage::nicknameChanged, this, [this](const QString& text) {
            edit(record_->copyWith(OnboardingEntity::Changes { .nickname = std::optional<QString>(text) }));
        });
        connect(page, &OnboardingDetailsPage::familyNameChanged, this, [this](const QString& text) {
            edit(record_->copyWith(OnboardingEntity::Changes { .familyName = std::optional<QString>(text) }));
        });
        connect(page, &OnboardingDetailsPage::sourceToggled, this, [this](const QString& name, bool ticked) {
            // Removing first keeps a name from being listed twice. Ticking A with [A, B] gives [B,
            // A]. The list is only kept here; nextStep() sends it when the details step is
            // accepted.
            sources_.removeAll(name);
            if (ticked)
                sources_.append(name);
        });
        return page;
    }
    case OnboardingStep::INTRO_KIDS:
        return OnboardingInfoPages::introKidsView();
    case OnboardingStep::KIDS: {
        kidsPage_ = new OnboardingKidsPage(*record_);
        connect(
            kidsPage_, &OnboardingKidsPage::addChildRequested, this, [this] { edit(record_->addChild()); });
        connect(kidsPage_, &OnboardingKidsPage::removeRequested, this,
            [this](const QString& id) { edit(record_->removeChild(indexOf(step_, id))); });
        connect(kidsPage_, &OnboardingKidsPage::nameChanged, this,
            [this](const QString& id, const QString& text) {
                edit(record_->onChangeChildName(text, indexOf(step_, id)));
            });
        connect(kidsPage_, &OnboardingKidsPage::ageChanged, this,
            [this](const QString& id, qint64 age) { edit(record_->onChangeAge(age, indexOf(step_, id))); });
        connect(
            kidsPage_, &OnboardingKidsPage::freeTimeChanged, this, [this](const QString& id, qint64 seconds) {
                edit(record_->onChangeFreeTimeLimit(seconds, indexOf(step_, id)));
            });
        connect(kidsPage_, &OnboardingKidsPage::tokenTimeChanged, this,
            [this](const QString& id, qint64 seconds) {
                edit(record_->onChangeTokenTimeLimit(seconds, indexOf(step_, id)));
            });
        return kidsPage_;
    }
    case OnboardingStep::ACTIVITIES: {
        activitiesPage_ = new OnboardingActivitiesPage(
            *record_, templates_.value_or(QList<ActivityTemplate> {}), services_.time);
        connect(activitiesPage_, &OnboardingActivitiesPage::templateChosen, this,
            [this](const QString& id, const std::optional<QString>& templateId) {
                edit(record_->onChangeActivityTemplate(templateId, indexOf(step_, id)));
            });
        return activitiesPage_;
    }
    case OnboardingStep::TESTIMONIALS:
        return OnboardingInfoPages::testimonialsView([this] { openTestimonials(); });
    case OnboardingStep::COMPARABLE_PRODUCTS:
        return OnboardingInfoPages::compareProductsView();
    }
    return new QWidget;
}

void OnboardingView::showStep(OnboardingStep step)
{
    updState([this, step] { step_ = step; });
}

void OnboardingView::openTestimonials()
{
    // A website address without a scheme gives a QUrl whose scheme is empty, so the check below
    // stops it too.
    const QUrl address(AppSharedPreferences::websiteUrl() + testimonialsPath);
    // Only a web page is handed to the browser.
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return;
    services_.urls.openUrl(address).then([](bool) {});
}

void OnboardingView::leaveFor(const QString& route)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamedAndRemoveAll(route);
}

// Each exit returns success, also when a field is invalid, the account id is missing or the
// backend refuses. The outcome therefore does not tell whether the wizard moved; step_ does, and
// problems with the account or backend are shown as toasts.
QCoro::Task<Outcome<void>> OnboardingView::nextStep()
{
    if (!record_ || busy_)
        co_return Outcome<void>::success();
    const std::shared_ptr<bool> alive = alive_;
    bool valid = page_ != nullptr;
    if (page_) {
        // validate() stands on the left of && on purpose: each field is checked even after one has
        // failed. The other way round, the first invalid field would keep the later ones from
        // being validated.
        for (InputField* field : page_->findChildren<InputField*>())
            valid = field->validate() && valid;
    }
    if (!valid)
        co_return Outcome<void>::success();
    if (step_ == OnboardingStep::KIDS) {
        for (const OnboardingChildEntity& child : record_->children()) {
            if (child.errorMessage())
                co_return Outcome<void>::success();
        }
    }
    const std::optional<QString> accountId = this->accountId();
    if (!accountId || accountId->isEmpty()) {
        ToastPresenter::showTopStyledToast({ .text = accountIdMissingText, .type = ToastType::ERROR });
        co_return Outcome<void>::success();
    }
    // The ticked sources and the URL parameters go to the account, not into the record. The
    // completed flag is set before the record is stored below, so the stored copy includes it.
    if (step_ == OnboardingStep::DETAILS) {
        DocumentList traffic;
        for (const QString& source : sources_)
            traffic.append(DocumentValue(source));
        DocumentMap analytics { { QStringLiteral("trafficSource"), DocumentValue(traffic) } };
        if (urlQuery_ && !urlQuery_->isEmpty())
            analytics.insert(QStringLiteral("urlQueryParams"), *urlQuery_);
        // Not awaited: the account service logs a failure, and the wizard goes on.
        services_.accounts
            .update(*accountId, DocumentMap { { QStringLiteral("analyticsData"), DocumentValue(analytics) } })
            .then([](const Outcome<void>&) {});
        record_
            = record_->copyWith(OnboardingEntity::Changes { .detailsCompleted = std::optional<bool>(true) });
    }
    // Stored before the step changes, and on the last step before submitting, so the answers are
    // still there if the submission fails. The JSON is made right now; later edits do not get into
    // this write.
    services_.preferences.setOnboard(record_->toJson()).then([](bool) {});
    const QList<OnboardingStep> allowed = getAllowedSteps();
    const qsizetype position = allowed.indexOf(step_);
    // With all seven steps, positions 0 to 5 move on and position 6 submits. Without a child there
    // are six, and position 5 submits.
    if (position >= 0 && position < allowed.size() - 1) {
        const OnboardingStep following = allowed.at(position + 1);
        onboardingLog(eventOf(following));
        showStep(following);
        co_return Outcome<void>::success();
    }
    // Set only around the submission. It makes the guard at the top turn away a second press while
    // the backend is working.
    updState([this] { busy_ = true; });
    // regionCode may be left unset, and calling an empty std::function throws.
    const QString region = services_.regionCode ? services_.regionCode() : QString();
    const std::optional<QString> failure
        = co_await services_.authService.applyOnBoardDataNew(*record_, *accountId, region);
    if (!*alive)
        co_return Outcome<void>::success();
    if (failure) {
        ToastPresenter::showTopStyledToast({ .text = *failure, .type = ToastType::ERROR });
        // The step and the stored record stay as they are, so the parent can press the button
        // again.
        updState([this] { busy_ = false; });
        co_return Outcome<void>::success();
    }
    onboardingLog(GaEvents::ONBOARDING_FINISHED);
    // Cleared only once the backend has accepted the data, and awaited before leaving: a record
    // still in the preferences would make postInit() resume a finished wizard.
    co_await services_.preferences.cleanOnboard();
    if (!*alive)
        co_return Outcome<void>::success();
    updState([this] { busy_ = false; });
    // The browser has no post-login check of its own: its first route finds the finish page.
    leaveFor(SecurePlatform::isDesktopHost() ? DesktopRouter::postLoginRoute : WebRouter::initialRoute);
    co_return Outcome<void>::success();
}

// Goes back without validating or storing. Edits on the page that is left remain in record_ and
// are written with the next accepted step. On the first step there is nowhere to go, so the parent
// is offered to sign out.
QCoro::Task<void> OnboardingView::back()
{
    if (backBusy_)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    updState([this] { backBusy_ = true; });
    const QList<OnboardingStep> allowed = getAllowedSteps();
    const qsizetype position = allowed.indexOf(step_);
    if (position <= 0) {
        // The callback captures nothing, so it does not depend on this view still being there when
        // the parent answers.
        co_await services_.holder.signOut(SignOutOptions {
            .showConfirm = true,
            .confirmCallback =
                [](bool confirmed) {
                    if (confirmed)
                        onboardingLog(GaEvents::ONBORDING_LOGOUT);
                },
        });
    } else {
        // Assigned directly, as the updState() below draws the new step and brings the back button
        // back together.
        step_ = allowed.at(position - 1);
    }
    if (*alive)
        updState([this] { backBusy_ = false; });
}

} // namespace zentavo

#include "moc_onboarding_view.cpp"

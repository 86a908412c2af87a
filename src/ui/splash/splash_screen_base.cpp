#include "ui/splash/splash_screen_base.h"

#include "cloud/localisation_service_new.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "ui/splash/splash_frame.h"
#include "ui/splash/splash_services.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/platform/after_first_frame.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

QString SplashScreenBase::loadingLine(LangEnum language)
{
    // The same line the language selector shows while a language loads.
    return LangSelector::loadingText(language);
}

SplashScreenBase::SplashScreenBase(const SplashServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , frame_(new SplashFrame)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // After the screen is in place, as a microtask would be.
    QMetaObject::invokeMethod(this, &SplashScreenBase::loadTexts, Qt::QueuedConnection);
}

std::optional<QString> SplashScreenBase::status() const
{
    return frame_->status();
}

void SplashScreenBase::setStatus(const std::optional<QString>& text)
{
    frame_->setStatus(text);
}

bool SplashScreenBase::isShown() const
{
    return Navigator::isShown(this);
}

void SplashScreenBase::replaceRoute(const QString& route)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacementNamed(route);
}

void SplashScreenBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!startAgain_ || !isShown())
        return;
    startAgain_ = false;
    // After the page that lay over it has gone, as the first start ran after the splash came.
    QMetaObject::invokeMethod(this, &SplashScreenBase::loadTexts, Qt::QueuedConnection);
}

void SplashScreenBase::loadTexts()
{
    if (!isShown()) {
        startAgainWhenShown();
        return;
    }
    setStatus(loadingLine(LocalisationServiceNew::selectedAppLocale()));
    // The texts load once the splash is on screen: reading them (and at a first start fetching
    // and keeping them) need not hold its first frame back.
    const QPointer<SplashScreenBase> self = this;
    AfterFirstFrame::run(*window(), [self] {
        if (!self)
            return;
        self->services_.localisation.sync().then([self] {
            if (self)
                self->checkUserSignInState();
        });
    });
}

QCoro::Task<void> SplashScreenBase::navigateToAuth()
{
    if (!isShown())
        co_return;
    if (!services_.holder.suspendedAccountId().currentValue()) {
        replaceRoute(DesktopRouter::authRoute);
        co_return;
    }
    ToastPresenter::showToastNew(
        LocKey(QStringLiteral("global"), QStringLiteral("account_suspended")).text());
    // The sign-out clears the suspension with the other ids and returns to the first route.
    QCoro::Task<void> signOut = services_.holder.signOut();
    co_await std::move(signOut);
}

} // namespace zentavo

#include "moc_splash_screen_base.cpp"

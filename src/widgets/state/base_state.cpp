/*
 * Drives a screen from its first show to its disposal. Set-up attaches three listeners to the
 * holder and starts the asynchronous loading; from then on holder changes and update requests are
 * folded into one queued render that calls build. The mounted and disposed flags gate updates and
 * renders, so deferred work does nothing after disposal.
 */
#include "widgets/state/base_state.h"

#include "foundation/state_error.h"
#include "foundation/ui_busy.h"
#include "foundation/uncaught_error_registry.h"
#include "hub/global_data_holder.h"
#include "widgets/state/focus_keeper.h"

#include <QPointer>
#include <QShowEvent>


namespace zentavo {

namespace {

GlobalDataHolder*& registeredHolder()
{
    static GlobalDataHolder* holder = nullptr;
    return holder;
}

} // namespace

BaseState::BaseState(GlobalDataHolder* holder, QWidget* parent)
    : QWidget(parent)
    , globalDataHolder_(holder)
{
}

BaseState::~BaseState()
{
    // The subclass part is already gone, so its override cannot run from here; only the base's
    // listeners are removed.
    if (mounted_ && !disposed_)
        BaseState::dispose();
}

void BaseState::setSharedHolder(GlobalDataHolder* holder)
{
    registeredHolder() = holder;
}

GlobalDataHolder* BaseState::sharedHolder()
{
    return registeredHolder();
}

void BaseState::initState()
{
    if (mounted_)
        return;
    if (!globalDataHolder_)
        globalDataHolder_ = registeredHolder();
    if (!globalDataHolder_)
        throw StateError(QStringLiteral("No GlobalDataHolder for the screen"));
    // Set before the listeners and postInit start: the default postInit never suspends, so
    // runPostInit reaches its mounted test within this call.
    mounted_ = true;
    superAdminListener_ = globalDataHolder_->isSuperAdmin().listen(
        this, [this](const std::optional<bool>& value) { setIsSuperAdmin(value); });
    managerListener_ = globalDataHolder_->isManager().listen(
        this, [this](const std::optional<bool>& value) { setIsManager(value); });
    accountListener_ = globalDataHolder_->accountId().listen(
        this, [this](const std::optional<QString>& value) { setAccountId(value); });
    runPostInit();
}

QCoro::Task<void> BaseState::postInit()
{
    co_return;
}

QCoro::Task<void> BaseState::runPostInit()
{
    // The screen may be deleted while postInit is awaited, so this pointer is tested before any
    // member is touched.
    const QPointer<BaseState> self(this);
    try {
        co_await postInit();
    } catch (...) {
        // The caller drops the task, so an exception is reported here; initialised_ then stays
        // false.
        UncaughtErrorRegistry::report(std::current_exception(), QStringLiteral("BaseState::postInit"));
        co_return;
    }
    if (!self || !self->isMounted())
        co_return;
    initialised_ = true;
    updState();
}

void BaseState::updState(std::function<void()> fn)
{
    if (!isMounted())
        return;
    UiBusy::runWhenIdle(this, [this, fn = std::move(fn)] {
        // Tested again, because dispose may have run while this call waited for the UI to be idle.
        if (!isMounted())
            return;
        if (fn)
            fn();
        requestRender();
    });
}

void BaseState::requestRender()
{
    // Three requests before the event loop's next turn give one render.
    if (renderPosted_)
        return;
    renderPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { render(); }, Qt::QueuedConnection);
}

void BaseState::render()
{
    // Cleared before build, so a request made from then on posts another render.
    renderPosted_ = false;
    if (!isMounted())
        return;
    // A rebuild replaces the field a person is typing in: the focus goes at once to its new
    // counterpart, or to what the screen asked for, before the next key is read.
    FocusKeeper keeper(this);
    focusRequest_ = nullptr;
    {
        // The busy mark ends with this block, before the focus is moved.
        const UiBusy::Scope busy;
        build();
    }
    ++renderCount_;
    // A requested widget that is gone, hidden or disabled falls back to the place noted before the
    // build.
    if (!focusRequest_ || !FocusKeeper::focusShown(this, focusRequest_))
        keeper.restore();
    focusRequest_ = nullptr;
    update();
    Q_EMIT rendered();
}

void BaseState::focusAfterBuild(QWidget* widget)
{
    focusRequest_ = widget;
}

void BaseState::setIsSuperAdmin(const std::optional<bool>& value)
{
    // A none received while the mirror holds false still counts as a change.
    if (value == std::optional<bool>(isSuperAdmin_))
        return;
    isSuperAdmin_ = value.value_or(false);
    updState();
}

void BaseState::setIsManager(const std::optional<bool>& value)
{
    if (value == std::optional<bool>(isManager_))
        return;
    isManager_ = value.value_or(false);
    updState();
}

void BaseState::setAccountId(const std::optional<QString>& value)
{
    // Compares through the virtual getter, so a subclass that overrides it decides what counts as
    // unchanged.
    if (value == accountId())
        return;
    accountId_ = value;
    updState();
}

void BaseState::dispose()
{
    if (disposed_)
        return;
    // Set even when never mounted, which keeps a later show from starting the state.
    disposed_ = true;
    if (!mounted_ || !globalDataHolder_)
        return;
    globalDataHolder_->isSuperAdmin().removeListener(superAdminListener_);
    globalDataHolder_->isManager().removeListener(managerListener_);
    globalDataHolder_->accountId().removeListener(accountListener_);
}

void BaseState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!mounted_ && !disposed_)
        initState();
}

} // namespace zentavo

#include "moc_base_state.cpp"

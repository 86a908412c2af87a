#pragma once

#include "foundation/value_stream_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QShowEvent;

namespace zentavo {

class GlobalDataHolder;

// The base of a screen's or dialog's state: it mirrors the signed-in person's roles and the
// selected account from the holder, starts in two phases (initState, then the screen's own
// asynchronous postInit) and re-renders on request through updState, which is safe at any
// time: while a view is being rebuilt, and after the screen has closed.
class BaseState : public QWidget {
    Q_OBJECT
public:
    // Without a holder the one the app shell registered is used.
    explicit BaseState(GlobalDataHolder* holder = nullptr, QWidget* parent = nullptr);
    ~BaseState() override;

    // The holder the app shell registers at start-up for every state built without one.
    static void setSharedHolder(GlobalDataHolder* holder);
    static GlobalDataHolder* sharedHolder();

    GlobalDataHolder* globalDataHolder() const { return globalDataHolder_; }
    bool initialised() const { return initialised_; }
    bool isSuperAdmin() const { return isSuperAdmin_; }
    bool isManager() const { return isManager_; }
    virtual std::optional<QString> accountId() const { return accountId_; }
    // Set up and not yet disposed.
    bool isMounted() const { return mounted_ && !disposed_; }

    // Set-up: follows the holder's three values, then starts postInit. Runs once, at the
    // latest when the state is first shown.
    void initState();
    // Runs `fn` and requests one re-render; while the UI is busy both wait until it is idle.
    // Does nothing once the state is not mounted, deferred calls included.
    void updState(std::function<void()> fn = {});
    // Stops following the holder; every later updState does nothing. A screen that overrides
    // it ends its own subscriptions first and then calls this.
    virtual void dispose();

    // Re-renders done so far.
    int renderCount() const { return renderCount_; }

Q_SIGNALS:
    void rendered();

protected:
    // The screen's loading of its data; initialised turns true when it completes.
    virtual QCoro::Task<void> postInit();
    // The screen's re-render; called after a requested change, with the UI marked busy. The
    // widget that held the focus gets it back in its new counterpart, unless build names
    // another one with focusAfterBuild.
    virtual void build() { }
    // Called from build: `widget` takes the focus once the rebuilt widgets are shown.
    void focusAfterBuild(QWidget* widget);
    void showEvent(QShowEvent* event) override;

private:
    void setIsSuperAdmin(const std::optional<bool>& value);
    void setIsManager(const std::optional<bool>& value);
    void setAccountId(const std::optional<QString>& value);
    QCoro::Task<void> runPostInit();
    void requestRender();
    void render();

    GlobalDataHolder* globalDataHolder_ = nullptr;
    bool initialised_ = false;
    bool isSuperAdmin_ = false;
    bool isManager_ = false;
    std::optional<QString> accountId_;
    bool mounted_ = false;
    bool disposed_ = false;
    bool renderPosted_ = false;
    int renderCount_ = 0;
    QPointer<QWidget> focusRequest_;
    ValueStreamController<bool>::Handle superAdminListener_;
    ValueStreamController<bool>::Handle managerListener_;
    ValueStreamController<QString>::Handle accountListener_;
};

} // namespace zentavo

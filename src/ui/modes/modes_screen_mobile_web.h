#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>

namespace zentavo {

struct ModesServices;
template <class T> class AdvancedTableWidget;

// The family's modes in one table, in the hub's order: name, users, today's access time, the
// app rule, today's limit and the multiplier, and a switch that enables the mode for the whole
// family (turning it off asks first when somebody would be left without a mode; it writes only
// "blocked"). A row opens the mode view; the add button starts a new mode and announces it in
// a toast that opens it.
class ModesScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    explicit ModesScreenMobileWeb(const ModesServices& services, QWidget* parent = nullptr);
    ~ModesScreenMobileWeb() override;

    AdvancedTableWidget<Profile>* table() const { return table_; }
    // The mode's users on this screen: the avatars linked through "avat_" + id.
    QList<Avatar> usersOf(const Profile& mode) const;
    // The details column's app rule key (page "mode_apps") and multiplier key
    // (page "multiplier_field").
    static QString appsRuleKey(const Profile& mode);
    static QString multiplierKey(double multiplier);

    // Enables or disables the mode, writing only "blocked"; a failure shows its error.
    [[nodiscard]] QCoro::Task<Outcome<void>> setEnabled(Profile mode, bool enabled);
    QCoro::Task<void> addMode();

    void dispose() override;

Q_SIGNALS:
    // A mode was created through the add button (its id and display name).
    void modeCreated(const QString& id, const QString& displayName);

protected:
    QCoro::Task<void> postInit() override;

private:
    QList<QWidget*> rowCells(const Profile& mode, QWidget* parent);
    void openMode(const QString& id);

    const ModesServices& s_;
    QList<Avatar> avatars_;
    bool hasAvatars_ = false;
    AdvancedTableWidget<Profile>* table_ = nullptr;
    bool listening_ = false;
};

} // namespace zentavo

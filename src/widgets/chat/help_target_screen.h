#pragma once

#include <QString>

namespace zentavo {

// The screen a help request comes from; its name is what the support chat shows staff.
enum class HelpTargetScreen {
    ChildActivities,
    ChildDashboard,
    ChildModes,
    ChildSessions,
    ChildTransactions,
    ForgotPasswordForm,
    ForgotPasswordSent,
    SelectAvatar,
    ParentDashboard,
    SetupDevice,
    SignIn,
    SignUp,
};

QString helpTargetScreenName(HelpTargetScreen screen);

} // namespace zentavo

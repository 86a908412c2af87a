#include "widgets/chat/help_target_screen.h"

namespace zentavo {

QString helpTargetScreenName(HelpTargetScreen screen)
{
    switch (screen) {
    case HelpTargetScreen::ChildActivities:
        return QStringLiteral("ChildActivities");
    case HelpTargetScreen::ChildDashboard:
        return QStringLiteral("ChildDashboard");
    case HelpTargetScreen::ChildModes:
        return QStringLiteral("ChildModes");
    case HelpTargetScreen::ChildSessions:
        return QStringLiteral("ChildSessions");
    case HelpTargetScreen::ChildTransactions:
        return QStringLiteral("ChildTransactions");
    case HelpTargetScreen::ForgotPasswordForm:
        return QStringLiteral("ForgotPasswordForm");
    case HelpTargetScreen::ForgotPasswordSent:
        return QStringLiteral("ForgotPasswordSent");
    case HelpTargetScreen::SelectAvatar:
        return QStringLiteral("SelectAvatar");
    case HelpTargetScreen::ParentDashboard:
        return QStringLiteral("ParentDashboard");
    case HelpTargetScreen::SetupDevice:
        return QStringLiteral("SetupDevice");
    case HelpTargetScreen::SignIn:
        return QStringLiteral("SignIn");
    case HelpTargetScreen::SignUp:
        return QStringLiteral("SignUp");
    }
    return QString();
}

} // namespace zentavo

#pragma once

#include "model/avatar.h"
#include "model/profile.h"
#include "widgets/avatars/registered_avatars_group.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class IconSelectorWidget;
class InputField;
class MultiplierField;
class SwitchTextField;
class TextEditingController;
template <class T> class InputDropdownField;

// The mode view's general tab: icon and colour, the staff's localisation key, the name, the
// family switch, concurrency, both multipliers with their explanations, the quick pick of
// users and one card per user. It keeps its fields while the mode changes, so typing goes on
// undisturbed; every edit is handed to the view's updateMode.
class ModeGeneralTab : public QWidget {
    Q_OBJECT

public:
    struct Handlers {
        // The mode as the view holds it now: edits apply to it, never to the last one shown
        // here, which lags behind while the view waits to render.
        std::function<std::optional<Profile>()> currentMode {};
        std::function<void(const Profile&)> updateMode {};
        // Unlinking asks first; the answer says whether to go on.
        std::function<QCoro::Task<bool>(const Avatar&)> confirmUnlink {};
        std::function<void(const Avatar&)> toggleAvatar {};
        std::function<void(std::optional<RegisteredAvatarsGroup>)> quickSelect {};
    };

    struct Shown {
        Profile mode;
        QList<Avatar> avatars {};
        bool superAdmin = false;
        // The disallowed-time multiplier: shown, and shown only because staff look.
        bool disallowedSection = false;
        bool disallowedForStaffOnly = false;
        std::optional<RegisteredAvatarsGroup> group {};
    };

    ModeGeneralTab(Handlers handlers, TextEditingController& nameController, QWidget* parent = nullptr);

    // Shows the mode; the fields keep what is being typed.
    void show(const Shown& shown);

    // The explanation's minutes: the multiplier × 30, counted on its two-decimal value in
    // whole numbers so 4.1 gives 123.
    static qint64 explainedMinutes(double multiplier);
    static QString explainer(double multiplier);

private:
    void buildUsers(const Shown& shown);
    std::optional<Profile> current() const;
    QWidget* avatarCard(const Avatar& avatar, bool linked);

    Handlers handlers_;
    TextEditingController& nameController_;
    std::optional<Profile> mode_;
    QWidget* iconBox_ = nullptr;
    QWidget* staffBlock_ = nullptr;
    InputField* localisation_ = nullptr;
    QLabel* localisationValue_ = nullptr;
    QLabel* wand_ = nullptr;
    InputField* name_ = nullptr;
    SwitchTextField* family_ = nullptr;
    SwitchTextField* concurrency_ = nullptr;
    MultiplierField* multiplier_ = nullptr;
    QLabel* explainer_ = nullptr;
    QWidget* disallowed_ = nullptr;
    MultiplierField* illegalMultiplier_ = nullptr;
    QLabel* illegalExplainer_ = nullptr;
    InputDropdownField<RegisteredAvatarsGroup>* quickPick_ = nullptr;
    QVBoxLayout* users_ = nullptr;
    QString familySwitchName_;
};

} // namespace zentavo

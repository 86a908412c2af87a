#pragma once

#include "model/avatar.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace zentavo {

// A row of the user pickers on a shared PC and in the switch-user view: the person's picture,
// name and role, and an arrow, the whole card one tap area under the test id `id`. The "other"
// entry (its name is the picker's localised "other") shows no role.
class AvatarSelectorRowWidget : public QWidget {
    Q_OBJECT

public:
    struct Params {
        // "tid_user_" + the avatar's id; "tid_user_other" for the "other" entry.
        QString id;
        Avatar avatar;
        std::function<void()> onTap {};
    };

    explicit AvatarSelectorRowWidget(Params params, QWidget* parent = nullptr);

    const Avatar& avatar() const { return params_.avatar; }
    // Whether the role line is shown.
    bool showsRole() const { return showsRole_; }

private:
    Params params_;
    bool showsRole_ = false;
};

} // namespace zentavo

#pragma once

#include "model/profile.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zentavo {

// The modes a record concerns, as chips that wrap like words, 8 px apart and lines 4 px
// apart: each the mode's symbol (a code point of the Material icon font) at 20 px and its
// name, both in the mode's colour; a tap opens the mode view on its first tab. An empty list
// shows "—".
class ModesTextWidget : public QWidget {
    Q_OBJECT

public:
    explicit ModesTextWidget(QList<Profile> modes, QWidget* parent = nullptr);
    // One mode; none is the empty list.
    static ModesTextWidget* single(const std::optional<Profile>& mode, QWidget* parent = nullptr);

    // Opens the mode view of `mode` on its first tab as a modal sheet.
    static void onTapMode(const Profile& mode, QWidget* context);

    const QList<Profile>& modes() const { return modes_; }

private:
    QList<Profile> modes_;
};

} // namespace zentavo

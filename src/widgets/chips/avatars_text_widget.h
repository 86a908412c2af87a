#pragma once

#include "model/avatar.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zentavo {

// The children or parents a record is about, as chips that wrap like words: each a 20 px
// picture and the name; a tap opens that person's settings view on tab `index`. The system's
// own records ("SYSTEM_USER") show the name alone and do not react. An empty list shows "—".
class AvatarsTextWidget : public QWidget {
    Q_OBJECT

public:
    static inline const QString systemUserId = QStringLiteral("SYSTEM_USER");

    explicit AvatarsTextWidget(QList<Avatar> avatars, int index = 0, QWidget* parent = nullptr);
    // One avatar on tab 0; none is the empty list.
    static AvatarsTextWidget* single(const std::optional<Avatar>& avatar, QWidget* parent = nullptr);

    // Opens the per-user settings view of `avatar` on tab `index` as a modal sheet.
    static void onTapAvatar(const Avatar& avatar, int index, QWidget* context);

    const QList<Avatar>& avatars() const { return avatars_; }
    int index() const { return index_; }

private:
    QList<Avatar> avatars_;
    int index_;
};

} // namespace zentavo

#pragma once

#include "model/avatar.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace zentavo {

class InputDropdownFieldBase;

// The child picker of the balance dialogs ("assigned_to"): the family's avatars in the hub's
// order, each its round picture and name; a test finds an item by the name.
class AvatarPicker : public QWidget {
    Q_OBJECT

public:
    explicit AvatarPicker(const QString& page, QWidget* parent = nullptr);

    // The items and the chosen one (matched by id); the field is made again for a new list.
    void setAvatars(const QList<Avatar>& avatars, const std::optional<Avatar>& selected);
    InputDropdownFieldBase* field() const { return field_; }

Q_SIGNALS:
    void chosen(const Avatar& avatar);

private:
    QString page_;
    QList<Avatar> avatars_;
    InputDropdownFieldBase* field_ = nullptr;
};

} // namespace zentavo

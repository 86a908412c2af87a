#pragma once

#include <QHash>
#include <QString>

namespace zentavo {

// A value of a multi-select list with its label. Two items are the same choice when their
// labels are equal; the value plays no part in equality or hashing.
template <class T> struct DropdownItem {
    T value;
    QString label;

    bool operator==(const DropdownItem& other) const { return label == other.label; }
    bool operator!=(const DropdownItem& other) const { return !(*this == other); }
};

template <class T> size_t qHash(const DropdownItem<T>& item, size_t seed = 0)
{
    return qHash(item.label, seed);
}

} // namespace zentavo

#pragma once

#include "foundation/argument_error.h"

#include <QList>

#include <cstddef>
#include <optional>
#include <ranges>
#include <utility>

// Small operations on lists used all over the program.
namespace zentavo::ListExtension {

// The first element, in list order, for which the test holds; nothing when none does.
// An exception thrown by the test reaches the caller.
template <class T, class Test> std::optional<T> firstWhereOrNull(const QList<T>& list, Test&& test)
{
    for (const T& element : list) {
        if (test(element)) {
            return element;
        }
    }
    return std::nullopt;
}

// The element at the index; nothing when the index is negative or not below the length.
template <class T> std::optional<T> getOrNull(const QList<T>& list, qsizetype index)
{
    if (index < 0 || index >= list.size()) {
        return std::nullopt;
    }
    return list.at(index);
}

// f(index, element) for the elements in list order, computed as they are read. The view
// keeps its own (shared) copy of the list, so it may outlive the argument.
template <class T, class F> auto mapIndex(QList<T> list, F f)
{
    const qsizetype size = list.size();
    return std::views::iota(qsizetype { 0 }, size)
        | std::views::transform(
            [list = std::move(list), f = std::move(f)](qsizetype index) { return f(index, list.at(index)); });
}

// The list cut into rows of `n` slots: ceil(length / n) rows, element i at row i / n,
// column i % n; the slots after the last element are empty. ArgumentError unless n > 0.
template <class T> QList<QList<std::optional<T>>> toMatrix(const QList<T>& list, qsizetype n)
{
    if (n <= 0) {
        throw ArgumentError(QStringLiteral("n"), QStringLiteral("Must be positive"));
    }
    QList<QList<std::optional<T>>> rows;
    rows.reserve((list.size() + n - 1) / n);
    for (qsizetype start = 0; start < list.size(); start += n) {
        QList<std::optional<T>> row(n);
        for (qsizetype column = 0; column < n && start + column < list.size(); ++column) {
            row[column] = list.at(start + column);
        }
        rows.append(std::move(row));
    }
    return rows;
}

// A new list with the separator between every two consecutive elements:
// e0, separator, e1, separator, e2 ...; an empty list gives an empty list.
template <class T> QList<T> smartJoin(const QList<T>& list, const T& separator)
{
    QList<T> joined;
    joined.reserve(list.isEmpty() ? 0 : list.size() * 2 - 1);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) {
            joined.append(separator);
        }
        joined.append(list.at(i));
    }
    return joined;
}

} // namespace zentavo::ListExtension

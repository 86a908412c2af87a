/*
 * Computes what a marker button does to a text and its selection without touching a widget. The
 * selection is first ordered and brought into range, then its text is replaced, line by line when
 * it spans several, and the result carries the new text with the positions to select next.
 */
#include "widgets/fields/markdown_wrap.h"

#include <QStringList>

#include <algorithm>

namespace zentavo::MarkdownWrap {

namespace {

bool isWrapped(const QString& text, const QString& left, const QString& right)
{
    // The length test keeps one marker from counting as both ends: "**" alone starts and ends with
    // "**" but has 2 characters, not 4.
    return text.size() >= left.size() + right.size() && text.startsWith(left) && text.endsWith(right);
}

QString toggleLine(const QString& line, const QString& left, const QString& right)
{
    if (isWrapped(line, left, right))
        return line.mid(left.size(), line.size() - left.size() - right.size());
    return left + line + right;
}

} // namespace

Edit wrap(const Edit& edit, const QString& left, const QString& right)
{
    const int length = static_cast<int>(edit.text.size());
    int start = edit.selectionStart;
    int end = edit.selectionEnd;
    if (start < 0 || end < 0)
        start = end = length;
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    const QString selected = edit.text.mid(start, end - start);
    QString replaced;
    if (selected.isEmpty()) {
        replaced = left + right;
    } else if (!selected.contains(QLatin1Char('\n'))) {
        replaced = toggleLine(selected, left, right);
    } else {
        QStringList lines = selected.split(QLatin1Char('\n'));
        // Each line toggles by its own state, so "**a**" above "b" becomes "a" above "**b**".
        for (QString& line : lines) {
            if (!line.trimmed().isEmpty())
                line = toggleLine(line, left, right);
        }
        replaced = lines.join(QLatin1Char('\n'));
    }
    Edit result;
    result.text = edit.text.left(start) + replaced + edit.text.mid(end);
    if (selected.isEmpty()) {
        result.selectionStart = result.selectionEnd = start + static_cast<int>(left.size());
    } else {
        result.selectionStart = start;
        result.selectionEnd = start + static_cast<int>(replaced.size());
    }
    return result;
}

} // namespace zentavo::MarkdownWrap

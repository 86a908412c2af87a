#pragma once

#include "model/issue_type.h"

#include <QColor>

class QLabel;
class QPushButton;
class QWidget;

namespace zentavo {

// How the ideas-and-issues board and its dialogs draw a report's kind and stage: a red bug, a
// blue magic wand and an orange light bulb; released green, scheduled orange, under review
// blue and open for voting purple.
class IssueLook {
public:
    IssueLook() = delete;

    static QColor color(IssueType type);
    static QColor color(IssueStatus status);
    static char32_t glyph(IssueType type);
    // The kind's icon in its colour, with the kind's title as tooltip.
    static QLabel* icon(IssueType type, int size, QWidget* parent);
    // The vote counter: filled in the accent blue with white bold figures when the account
    // voted, else pale blue with blue figures; an upward arrow while the report is open for
    // voting, when the caller connects its taps.
    static QPushButton* votePill(qint64 votes, bool voted, bool open, QWidget* parent);
};

} // namespace zentavo

#pragma once

#include <QString>

class QLabel;
class QLayout;
class QWidget;

// Small pieces the schedule dialogs share.
namespace zentavo::ScheduleParts {

// The test id of a control labelled by a text: its page, "::" and its key.
QString keyId(const char* key, const char* page = "manage_schedule_view");
// A section's bold heading.
QLabel* heading(const QString& text);
// A red message line under a section.
QWidget* errorLine(const QString& text, const QString& id);
// Hides and later deletes what the layout holds: a control may be the one whose signal runs.
void clear(QLayout* layout);

} // namespace zentavo::ScheduleParts

#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace zentavo {

// The frame of the runner's pages: a bar with a back button (it pops the page off its navigator),
// the title and the page's own actions, over a scrolling list of entries, or over the page's own
// body (a list of its own).
class TestReportPageFrame : public QWidget {
    Q_OBJECT

public:
    // Takes over `body`; without one, the frame's list of entries.
    explicit TestReportPageFrame(const QString& title, QWidget* body = nullptr, QWidget* parent = nullptr);

    // Adds an action at the right of the bar.
    void addAction(QWidget* action);
    // Adds an entry at the end of the list (a frame without a body of the page's own).
    void addEntry(QWidget* entry);
    QVBoxLayout* entries() const { return entries_; }
    QWidget* list() const { return list_; }

private:
    QWidget* bar_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* entries_ = nullptr;
};

} // namespace zentavo

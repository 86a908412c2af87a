#pragma once

#include "widgets/sessions/session_row_card.h"

#include <QHash>
#include <QMargins>
#include <QWidget>

class QStackedLayout;

namespace zentavo {

class PinnedSectionsView;
class SessionDayModel;
class TimeService;

// Draws a SessionDayModel: a busy indicator until its first delivery, the no-records text for
// none, else the days under pinned 48 px headers with their sums, each session on its card.
// Rows are built only near the viewport. A delivery that keeps the rows' places refills only
// the changed rows' cards and the changed headers in place, so the viewport stays and the
// live icons keep pulsing; another delivery lays the list anew at the same scroll position.
class SessionDayListView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool markIllegalEnd = false;
        bool showNotes = false;
        QMargins insets {};
    };

    static constexpr int headerHeight = 48;

    SessionDayListView(
        SessionDayModel& model, const TimeService& time, Options options, QWidget* parent = nullptr);

    void setModes(QHash<QString, Profile> modes);
    void setDevices(QHash<QString, Device> devices);
    // Rows report taps only when tappable.
    void setTappable(bool tappable);
    // Every built row and header filled again (a redraw).
    void refresh();

    PinnedSectionsView& list() const { return *list_; }
    // The card of a row while it is built.
    SessionRowCard* card(int row) const;

Q_SIGNALS:
    void sessionTapped(const QString& sessionId);

private:
    void relay();
    void refreshRows(int first, int last);
    void refreshHeaders();
    QWidget* makeCard(int row, QWidget* parent);

    SessionDayModel& model_;
    QHash<QString, Profile> modes_;
    QHash<QString, Device> devices_;
    SessionRowCard::Context context_;
    Options options_;
    QStackedLayout* stack_ = nullptr;
    PinnedSectionsView* list_ = nullptr;
};

} // namespace zentavo

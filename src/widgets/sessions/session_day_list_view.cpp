/*
 * Joins a SessionDayModel to a PinnedSectionsView and picks one of three stacked pages: loading,
 * empty or list. A model reset goes to relay, which lays all sections anew, while dataChanged and
 * daysChanged refill just the cards and headers that exist. Cards come from makeCard when the list
 * asks for them and read modes, devices and flags through the shared context_, so changing one of
 * these needs a refresh but no new layout.
 */
#include "widgets/sessions/session_day_list_view.h"

#include "foundation/loc_key.h"
#include "foundation/ui_busy.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/sessions/session_day_header.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/text/plain_label.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

SessionDayListView::SessionDayListView(
    SessionDayModel& model, const TimeService& time, Options options, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , options_(options)
{
    // The context points at the view's own members, so setModes and setDevices may replace the
    // contents without touching the pointers the cards read through.
    context_.modes = &modes_;
    context_.devices = &devices_;
    context_.time = &time;
    context_.markIllegalEnd = options_.markIllegalEnd;
    context_.showNotes = options_.showNotes;
    stack_ = new QStackedLayout(this);
    auto* loadingPage = new QWidget(this);
    auto* loading = new QProgressBar(loadingPage);
    loading->setObjectName(QStringLiteral("sessions_loading"));
    // An equal minimum and maximum turn the bar into Qt's busy indicator.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedSize(50, 50);
    (new QVBoxLayout(loadingPage))->addWidget(loading, 0, Qt::AlignCenter);
    // The order of adding fixes the page numbers relay uses: 0 loading, 1 no records, 2 the list.
    stack_->addWidget(loadingPage);
    auto* empty = new PlainLabel(
        LocKey(QStringLiteral("table_widget"), QStringLiteral("no_records_message")).text(), this);
    empty->setObjectName(QStringLiteral("no_records_message"));
    empty->setAlignment(Qt::AlignCenter);
    stack_->addWidget(empty);
    list_ = new PinnedSectionsView(this);
    list_->setObjectName(QStringLiteral("sessions_by_day"));
    stack_->addWidget(list_);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { relay(); });
    connect(&model_, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& top, const QModelIndex& bottom) { refreshRows(top.row(), bottom.row()); });
    connect(&model_, &SessionDayModel::daysChanged, this, [this] { refreshHeaders(); });
    // The model may have been loaded before this view was connected, so its present state is taken
    // over here.
    relay();
}

void SessionDayListView::setModes(QHash<QString, Profile> modes)
{
    modes_ = std::move(modes);
    refresh();
}

void SessionDayListView::setDevices(QHash<QString, Device> devices)
{
    devices_ = std::move(devices);
    refresh();
}

void SessionDayListView::setTappable(bool tappable)
{
    if (context_.tappable == tappable)
        return;
    context_.tappable = tappable;
    // The cards' cursor is set in their show, so they have to be filled again for the change to be
    // seen.
    refresh();
}

void SessionDayListView::refresh()
{
    if (model_.loaded())
        refreshRows(0, model_.rowCount() - 1);
    refreshHeaders();
}

// Turns the flat row into a day and a place within it: with a day starting at row 3, row 5 is item
// 2. The row must be below rowCount, since dayOfRow gives the last day for larger ones.
SessionRowCard* SessionDayListView::card(int row) const
{
    const int day = model_.dayOfRow(row);
    if (day < 0)
        return nullptr;
    return qobject_cast<SessionRowCard*>(list_->itemWidget(day, row - model_.days().at(day).first));
}

void SessionDayListView::relay()
{
    if (!model_.loaded()) {
        stack_->setCurrentIndex(0);
        return;
    }
    if (model_.rowCount() == 0) {
        stack_->setCurrentIndex(1);
        return;
    }
    const UiBusy::Scope busy;
    // Read before setSections replaces the contents and put back at the end, where the scroll bar
    // clamps it if the new list is shorter.
    const int scrolled = list_->verticalScrollBar()->value();
    PinnedSectionsView::Sections sections;
    sections.itemCounts.reserve(static_cast<size_t>(model_.days().size()));
    for (const SessionDayModel::Day& day : model_.days())
        sections.itemCounts.push_back(day.count);
    // The factories look the day up in the model when they are called, so a header or card built
    // later shows the data of that moment.
    sections.header = [this](int section, QWidget* parent) {
        const SessionDayModel::Day& day = model_.days().at(section);
        auto* header = new SessionDayHeader(parent);
        header->show(day.label, day.tokenSeconds, day.freeSeconds);
        return header;
    };
    sections.item = [this](int section, int item, QWidget* parent) {
        return makeCard(model_.days().at(section).first + item, parent);
    };
    list_->setSections(std::move(sections), headerHeight, true, options_.insets);
    stack_->setCurrentIndex(2);
    list_->verticalScrollBar()->setValue(scrolled);
}

QWidget* SessionDayListView::makeCard(int row, QWidget* parent)
{
    auto* card = new SessionRowCard(model_.session(row), context_, parent);
    connect(card, &SessionRowCard::tapped, this, &SessionDayListView::sessionTapped);
    return card;
}

void SessionDayListView::refreshRows(int first, int last)
{
    // The range is clamped to the model's rows, and an empty model gives last = -1 and no pass.
    // Rows without a card are skipped, as makeCard will fill them from the model when they are
    // built.
    for (int row = std::max(0, first); row <= last && row < model_.rowCount(); ++row) {
        if (SessionRowCard* built = card(row))
            built->show(model_.session(row));
    }
}

void SessionDayListView::refreshHeaders()
{
    const QList<SessionDayModel::Day>& days = model_.days();
    // Both counts bound the loop because they can differ: relay leaves the old sections in the
    // list when the model becomes empty.
    for (int section = 0; section < list_->sectionCount() && section < days.size(); ++section) {
        const SessionDayModel::Day& day = days.at(section);
        if (auto* header = qobject_cast<SessionDayHeader*>(list_->sectionHeader(section)))
            header->show(day.label, day.tokenSeconds, day.freeSeconds);
        // The pinned header is fetched separately from the section's own, so both are filled to
        // show the same sums.
        if (list_->pinnedSection() == section) {
            if (auto* pinned = qobject_cast<SessionDayHeader*>(list_->pinnedHeader()))
                pinned->show(day.label, day.tokenSeconds, day.freeSeconds);
        }
    }
}

} // namespace zentavo

#include "moc_session_day_list_view.cpp"

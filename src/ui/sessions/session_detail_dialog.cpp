/*
 * Shows one session in full and lets a running one be stopped. The constructor subscribes to the
 * session's stream and to the hub's avatars, profiles and devices; each delivery stores its data
 * and calls rebuild(), which replaces the whole view instead of updating single widgets. The view
 * is a header and a scrolling body, or a not-found panel, and a loading page stands in until the
 * session stream first answers. stop() goes through the same rebuild() to disable its button while
 * the commands run.
 */
#include "ui/sessions/session_detail_dialog.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/session_service.h"
#include "ui/sessions/sessions_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/chips/devices_text_widget.h"
#include "widgets/chips/modes_text_widget.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/swapping_expandable_panel.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/sessions/session_row_card.h"
#include "widgets/sessions/session_status_look.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

constexpr double headerTint = 0.1;

// Both parts of the key are read as Latin-1, which suits the plain ASCII keys used here.
QString detailText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Built outside the coroutine: GCC cannot hold a string literal's storage in its frame.
DocumentMap finishedMark()
{
    return DocumentMap { { QStringLiteral("finished"), true } };
}

// Cuts the fraction off towards zero before formatting, so 119.9 is shown as 119 seconds would be
// and not rounded up to 120.
QString seconds(double value)
{
    return IntExtensions::formatSecondsToHm(qint64(std::trunc(value)));
}

QLabel* smallGrey(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    KitTextStyle::regular(12, KitPalette::label()).applyTo(label);
    return label;
}

// A bordered table of three equal columns: the header cells over one row of values.
QWidget* threeCells(
    const QStringList& heads, const QStringList& values, const QStringList& ids, QWidget* parent)
{
    auto* table = new RoundedBox(Qt::transparent, KitPalette::color(KitPalette::border), 8, parent);
    table->setObjectName(QStringLiteral("session_cells"));
    // The cells start inside the border.
    table->setContentsMargins(1, 1, 1, 1);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(8, 6, 8, 6);
    // Entry i of the three lists makes up column i, so each list must hold at least three entries;
    // at() does not accept an index beyond the end.
    for (int i = 0; i < 3; ++i) {
        auto* head = smallGrey(heads.at(i), table);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, i);
        auto* value = new PlainLabel(values.at(i), table);
        value->setObjectName(ids.at(i));
        value->setAlignment(Qt::AlignCenter);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(value);
        grid->addWidget(value, 1, i);
        grid->setColumnStretch(i, 1);
    }
    return table;
}

} // namespace

// The services are kept by reference and must outlive the dialog. The loading page is the first
// one in the stack and therefore the current one until rebuild() adds a view.
SessionDetailDialog::SessionDetailDialog(const SessionsServices& services, QString sessionId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , sessionId_(std::move(sessionId))
{
    setObjectName(QStringLiteral("SessionDetailDialog"));
    stack_ = new QStackedLayout(this);
    auto* loadingPage = new QWidget(this);
    auto* loading = new QProgressBar(loadingPage);
    loading->setObjectName(QStringLiteral("session_loading"));
    // A range from 0 to 0 turns the bar into a busy indicator without a percentage.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedSize(50, 50);
    (new QVBoxLayout(loadingPage))->addWidget(loading, 0, Qt::AlignCenter);
    stack_->addWidget(loadingPage);
    setMinimumWidth(560);

    // Without a stream session_ stays unset, and the loading page remains.
    if (std::optional<Stream<std::optional<Session>>> stream = s_.sessions.sessionStream(sessionId_)) {
        subscription_ = stream->listen([this](const std::optional<Session>& session) {
            // session_ has two levels: unset means that no answer has come yet, set but empty
            // means the answer was that there is no such session. rebuild() tells the two apart.
            session_ = session;
            rebuild();
        });
    }
    HubStreams& streams = s_.hub.streams();
    // The lookups are emptied and refilled on each delivery, so entries that left the hub's list
    // vanish from the dialog too; a missing list empties them.
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        avatars_.clear();
        for (const Avatar& avatar : list.value_or(QList<Avatar> {}))
            avatars_.insert(avatar.id(), avatar);
        rebuild();
    });
    modesListener_ = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& list) {
        modes_.clear();
        for (const Profile& mode : list.value_or(QList<Profile> {})) {
            // A mode without an id cannot be looked up by a session and would only take the empty
            // key.
            if (!mode.id().isEmpty())
                modes_.insert(mode.id(), mode);
        }
        rebuild();
    });
    devicesListener_ = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& list) {
        devices_.clear();
        for (const Device& device : list.value_or(QList<Device> {}))
            devices_.insert(device.id(), device);
        rebuild();
    });
}

// The listeners capture this, so they are detached before the members they write to are destroyed.
SessionDetailDialog::~SessionDetailDialog()
{
    HubStreams& streams = s_.hub.streams();
    streams.listOfAvatars.removeListener(avatarsListener_);
    streams.listOfProfiles.removeListener(modesListener_);
    streams.listOfDevices.removeListener(devicesListener_);
    if (subscription_)
        subscription_->cancel();
}

// Makes a new view from the present fields and swaps it in for the old one. The header and body
// read stopping_ and the lookups only while they are being built, so whoever changes one of these
// has to call this afterwards.
void SessionDetailDialog::rebuild()
{
    // Avatars, modes or devices may arrive before the session. They are already stored by then and
    // are used once the session comes.
    if (!session_)
        return;
    QWidget* next = nullptr;
    if (!*session_) {
        next = notFound(this);
    } else {
        // Created without a parent, since the frame made below receives it as its child.
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(header(**session_, content));
        auto* scroll = new QScrollArea(content);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        QWidget* details = body(**session_, scroll);
        scroll->setWidget(details);
        // On the dialog's white with its rounded corners, not the window's grey.
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        details->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        next = new BasicDialogHeadlessNew(
            BasicDialogHeadlessNew::Params { .child = content, .dialogPadding = QMargins() }, this);
    }
    if (details_) {
        // The old view may hold the button being pressed: it goes once control is back in the
        // event loop, nameless and hidden until then.
        stack_->removeWidget(details_);
        // With the names cleared at once, a search by object name finds the widgets of the new
        // view and not their doomed namesakes, which stay children of the dialog until the
        // deferred deletion.
        details_->setObjectName(QString());
        for (QWidget* child : details_->findChildren<QWidget*>())
            child->setObjectName(QString());
        details_->hide();
        details_->deleteLater();
    }
    details_ = next;
    stack_->addWidget(details_);
    // Adding a page does not make it current, and removing the old view left the stack on the
    // loading page, so the new view has to be selected explicitly. All of this happens within one
    // call, before the event loop can paint the page in between.
    stack_->setCurrentWidget(details_);
}

// Builds the coloured bar with the mode's icon, the title, a stop button for a running session and
// the close button. The colour comes from the session's mode and is used for the ground, icon,
// title and stop button alike.
QWidget* SessionDetailDialog::header(const Session& session, QWidget* parent)
{
    const QColor colour = SessionRowCard::modeColour(session, modes_);
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("session_detail_header"));
    const QColor tint = KitPalette::withAlpha(colour.rgba(), headerTint);
    PaintedGround::under(bar, tint, 26, PaintedGround::Rounded::topOnly);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 8, 12, 8);
    // The mode may be unknown, either because the profiles have not arrived or because the
    // session's mode is not among them. The icon is then left out, and a later delivery of the
    // profiles builds the header again.
    const auto mode = modes_.constFind(session.fields().profileId);
    if (mode != modes_.constEnd())
        row->addWidget(MaterialIconFont::label(char32_t(mode->fields().icon), colour, 24, bar));
    auto* title = new PlainLabel(SessionRowCard::firstLine(session, modes_, devices_), bar);
    title->setObjectName(QStringLiteral("session_detail_title"));
    KitTextStyle::boldFace(16, colour).applyTo(title);
    row->addWidget(title, 1);
    if (!session.fields().finished) {
        // A guarded pointer, because the handler checks that the dialog still exists before it
        // calls into it.
        QPointer<SessionDetailDialog> self(this);
        auto* stop = new ZtIconButton(
            ZtIconButton::Params {
                .icon = MaterialIconFont::icon(MaterialGlyph::stopCircle, colour, 36),
                .onPressed =
                    [self] {
                        // The handler is no coroutine, so it starts the task without awaiting it.
                        // The result is reported by stop() itself, with a toast on failure and the
                        // stopped() signal.
                        if (self)
                            self->stop().then([] {});
                    },
                .tooltip = detailText("global", "stop_session"),
                .iconSize = 36,
                .id = QStringLiteral("session_detail_dialog::stop_session"),
                .color = colour,
            },
            bar);
        // Taken from stopping_ at build time, so stop() rebuilds both after setting and after
        // clearing the flag.
        stop->setEnabled(!stopping_);
        row->addWidget(stop);
    } else {
        auto* box = new QWidget(bar);
        // An empty box of fixed height takes the place of the stop button, so that the bar of a
        // finished session keeps its height.
        box->setFixedHeight(52);
        row->addWidget(box);
    }
    // The frame has no title row of its own: the header carries the dialog's close control.
    QPointer<SessionDetailDialog> self(this);
    row->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
            .onPressed =
                [self] {
                    if (self)
                        BlurredPopup::close(self);
                },
            .tooltip = detailText("global", "close"),
            .iconSize = 24,
            .id = QStringLiteral("tid_close"),
        },
        bar));
    return bar;
}

// Lays out the details from top to bottom: who, mode and device, the status line, two tables of
// times, and, where the session has them, the panel for an illegal session, the multipliers and
// the note.
QWidget* SessionDetailDialog::body(const Session& session, QWidget* parent)
{
    const Session::Fields& f = session.fields();
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    auto* chips = new QGridLayout;
    // The session holds ids, which are resolved against the lookups here. An id that is not found
    // gives no object, and its cell shows a dash.
    const auto avatar = session.getAvatar(avatars_);
    const auto mode = session.getProfile(modes_);
    const auto device = session.getDevice(devices_);
    // Keeps the column filled when there is no chip. The dash carries its own object name, so an
    // absent user, mode or device can be told from the others.
    const auto cell = [page](QWidget* chip, const char* id) -> QWidget* {
        if (chip)
            return chip;
        auto* none = new PlainLabel(QStringLiteral("—"), page);
        none->setObjectName(QString::fromLatin1(id));
        return none;
    };
    chips->addWidget(smallGrey(detailText("global", "user"), page), 0, 0);
    chips->addWidget(smallGrey(detailText("global", "mode"), page), 0, 1);
    chips->addWidget(smallGrey(detailText("global", "device"), page), 0, 2);
    chips->addWidget(cell(avatar ? AvatarsTextWidget::single(avatar, page) : nullptr, "no_user"), 1, 0);
    chips->addWidget(cell(mode ? ModesTextWidget::single(mode, page) : nullptr, "no_mode"), 1, 1);
    chips->addWidget(cell(device ? DevicesTextWidget::single(device, page) : nullptr, "no_device"), 1, 2);
    for (int i = 0; i < 3; ++i)
        chips->setColumnStretch(i, 1);
    column->addLayout(chips);

    // Worked out once and shared by the icon, the time line and the panel for an illegal session,
    // so that they agree even if the clock moves on while the page is built.
    const SessionStatusEnum status = SessionStatusLook::status(session, s_.time);
    column->addWidget(smallGrey(detailText("global", "created"), page));
    auto* created = new QHBoxLayout;
    created->addWidget(new DeviceStatusIcon(status, page));
    auto* line = new PlainLabel(SessionStatusLook::timeLine(session, status), page);
    line->setObjectName(QStringLiteral("session_status_line"));
    KitTextStyle::regular(14, SessionStatusLook::colour(status)).applyTo(line);
    created->addWidget(line, 1);
    column->addLayout(created);

    // The real duration and the discount go through seconds(), which drops fractions; the counted
    // time is passed to the formatter directly.
    column->addWidget(threeCells({ detailText("global", "duration"), detailText("global", "discount"),
                                     detailText("global", "counted") },
        { seconds(session.getRealDurationSeconds()), seconds(f.discountedSeconds),
            IntExtensions::formatSecondsToHm(SessionStatusLook::countedSeconds(session)) },
        { QStringLiteral("cell_duration"), QStringLiteral("cell_discount"), QStringLiteral("cell_counted") },
        page));

    if (f.illegally) {
        auto* panel = new QFrame(page);
        panel->setObjectName(QStringLiteral("illegal_panel"));
        const QColor red = KitPalette::withAlpha(KitPalette::red, 0.1);
        PaintedGround::under(panel, red, 16);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(12, 8, 12, 8);
        // The panel shows the reason in either case, but the status icon only once the session has
        // finished.
        if (f.finished) {
            auto* icon = new DeviceStatusIcon(status, panel);
            icon->setObjectName(QStringLiteral("illegal_panel_icon"));
            row->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* reason = new MarkdownText(
            MarkdownText::Params {
                .text = f.illegallyReason,
                .style = KitTextStyle::regular(12, KitPalette::color(KitPalette::red)),
            },
            panel);
        reason->setObjectName(QStringLiteral("illegal_reason"));
        row->addWidget(reason, 1);
        column->addWidget(panel);
    }

    // Splits the time into the part covered by the allowance and the part paid in tokens. Only a
    // token figure of exactly zero becomes a dash; others get one decimal, so 12.34 reads 12.3 and
    // 0.04 reads 0.0.
    column->addWidget(threeCells({ detailText("global", "time_allowance"), detailText("global", "token_time"),
                                     detailText("global", "token_used") },
        { seconds(session.getCountedFreeTime()),
            IntExtensions::formatSecondsToHm(SessionStatusLook::tokenSeconds(session)),
            f.timeInTokens == 0 ? QStringLiteral("—") : QString::number(f.timeInTokens, 'f', 1) },
        { QStringLiteral("cell_time_allowance"), QStringLiteral("cell_token_time"),
            QStringLiteral("cell_token_used") },
        page));

    // multipliers() reads the first entry unconditionally, so it must not be called with an empty
    // history.
    if (!f.historicalMultipliers.isEmpty())
        column->addWidget(multipliers(session, page));

    // The heading and the text appear together or not at all, depending on whether a note is
    // present.
    if (const std::optional<QString>& note = f.info.note()) {
        column->addWidget(smallGrey(detailText("global", "note"), page));
        auto* text = new PlainLabel(*note, page);
        text->setObjectName(QStringLiteral("session_note"));
        text->setWordWrap(true);
        column->addWidget(text);
    }
    column->addStretch(1);
    return page;
}

// Gives one text per multiplier, newest first. An entry stores only its start, so its end is taken
// from the start of the next newer one, and the newest ends at the session's last update. With
// entries starting at 10:00 and 11:00 and an update at 11:30, the result is 11:00 to 11:30, then
// 10:00 to 11:00.
QStringList SessionDetailDialog::multiplierRanges(const Session& session, const Timestamp& now)
{
    QList<HistoricalMultiplier> entries = session.fields().historicalMultipliers;
    // Compares the arguments the other way round to put the latest creation time first. The sort
    // is stable, so entries created at the same moment keep their stored order.
    std::stable_sort(
        entries.begin(), entries.end(), [](const HistoricalMultiplier& a, const HistoricalMultiplier& b) {
            return b.createdAt() < a.createdAt();
        });
    QStringList ranges;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString start = IntExtensions::toFriendlyTimeOfDay(entries.at(i).startTime(), now);
        // Index 0 is the newest entry and has no newer neighbour to end it. For the others, i - 1
        // is the entry that took over.
        const QString end = i == 0 ? TZDateTimeExtensions::toFriendlyTime(
                                TimestampExtensions::toDateTime(session.fields().updatedAt))
                                   : IntExtensions::toFriendlyTimeOfDay(entries.at(i - 1).startTime(), now);
        ranges.append(start + QStringLiteral(" - ") + end);
    }
    return ranges;
}

// Builds a panel that shows the newest multiplier when folded and the whole history when opened.
QWidget* SessionDetailDialog::multipliers(const Session& session, QWidget* parent)
{
    QList<HistoricalMultiplier> entries = session.fields().historicalMultipliers;
    // Has to order the entries exactly as multiplierRanges() does, because ranges and entries are
    // paired by index below. A different order here would put a time range beside the wrong
    // multiplier.
    std::stable_sort(
        entries.begin(), entries.end(), [](const HistoricalMultiplier& a, const HistoricalMultiplier& b) {
            return b.createdAt() < a.createdAt();
        });
    const QStringList ranges = multiplierRanges(session, s_.time.now());
    const auto page = [](const char* key) { return detailText("historical_multipliers_dialog", key); };
    // Makes a new row on each call, which is needed because the newest entry appears in both the
    // summary and the full list and a widget can have only one parent. It captures by reference
    // and is used only while this function runs.
    const auto entryRow = [&](qsizetype i, QWidget* owner) {
        auto* row = new QWidget(owner);
        row->setObjectName(QStringLiteral("multiplier_row"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* left = new QVBoxLayout;
        left->addWidget(smallGrey(page("time_range"), row));
        auto* range = new PlainLabel(ranges.at(i), row);
        range->setObjectName(QStringLiteral("multiplier_range"));
        left->addWidget(range);
        if (!entries.at(i).note().isEmpty())
            left->addWidget(new PlainLabel(entries.at(i).note(), row));
        layout->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        right->addWidget(smallGrey(page("multiplier"), row), 0, Qt::AlignRight);
        // The multiplier as its words say it ("2.5× time", "50% off"), not the bare figure too.
        auto* value = new PlainLabel(entries.at(i).getTextMultiplier(), row);
        value->setObjectName(QStringLiteral("multiplier_value"));
        right->addWidget(value, 0, Qt::AlignRight);
        layout->addLayout(right);
        return row;
    };
    auto* summary = new QWidget;
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    auto* title = new PlainLabel(page("multipliers_used_in_session"), summary);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    summaryColumn->addWidget(title);
    summaryColumn->addWidget(entryRow(0, summary));
    auto* full = new QWidget;
    auto* fullColumn = new QVBoxLayout(full);
    fullColumn->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Dividers go between rows and not above the first, so three entries get two.
        if (i > 0) {
            fullColumn->addWidget(new Divider({ .margin = 1, .textColour = true }, full));
        }
        fullColumn->addWidget(entryRow(i, full));
    }
    // With a single entry the summary already shows everything, so there is nothing to unfold.
    const bool expandable = entries.size() > 1;
    auto* panel = new SwappingExpandablePanel(
        SwappingExpandablePanel::Params {
            .id = QStringLiteral("tid_history_multipliers"),
            .header = [page](bool expanded) -> QWidget* {
                // The panel keeps this callback beyond the end of the function, which is why page
                // is captured by copy and the head is made without a parent.
                auto* head = new QWidget;
                auto* row = new QHBoxLayout(head);
                row->setContentsMargins(0, 0, 0, 0);
                // The summary has its own title but the full list has none, so the header supplies
                // it only when expanded. Otherwise the title would stand there twice while folded.
                if (expanded) {
                    auto* title = new PlainLabel(page("multipliers_used_in_session"), head);
                    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
                    row->addWidget(title);
                }
                row->addStretch(1);
                const QColor blue = KitPalette::color(KitPalette::brandBlue);
                auto* toggle = new PlainLabel(
                    detailText("family_map_view", expanded ? "hide_history" : "view_history"), head);
                toggle->setObjectName(QStringLiteral("multipliers_toggle"));
                KitTextStyle::regular(13, blue).applyTo(toggle);
                row->addWidget(toggle);
                row->addWidget(MaterialIconFont::label(
                    expanded ? MaterialGlyph::expandLess : MaterialGlyph::expandMore, blue, 20, head));
                return head;
            },
            .summary = summary,
            .full = full,
            .expandable = expandable,
        },
        parent);
    panel->setObjectName(QStringLiteral("tid_history_multipliers"));
    return panel;
}

// The view for a session that does not exist. rebuild() puts it into the stack without the dialog
// frame, so the panel brings its own white ground and rounded corners, and the button is the way
// to close it.
QWidget* SessionDetailDialog::notFound(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* outer = new QVBoxLayout(page);
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 24, page);
    panel->setObjectName(QStringLiteral("session_not_found"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(
        MaterialIconFont::label(MaterialGlyph::schedule, KitPalette::label(), 48, panel), 0, Qt::AlignCenter);
    auto* title = new PlainLabel(detailText("session_detail_dialog", "session_not_found"), panel);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title, 0, Qt::AlignCenter);
    auto* message = new PlainLabel(detailText("session_detail_dialog", "session_not_found_message"), panel);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addWidget(new ProgressButton(
                          ProgressButton::Params {
                              .id = QStringLiteral("global::btn_big_ok"),
                              .onPressed = [this] { BlurredPopup::close(this); },
                              .styles = ButtonStyles::PRIMARY(),
                              .text = detailText("global", "btn_big_ok"),
                              .height = 32,
                              .width = 100,
                          },
                          panel),
        0, Qt::AlignCenter);
    outer->addWidget(panel, 0, Qt::AlignCenter);
    return page;
}

// Stops the session in two steps: a logout action for the session's device, then the finished mark
// on the stored session. It emits stopped() with the result, unless there is no session to stop or
// the dialog has gone in the meantime.
QCoro::Task<void> SessionDetailDialog::stop()
{
    if (!session_ || !*session_)
        co_return;
    // A copy, because the stream can replace session_ while the commands are awaited, and both
    // steps must concern the same session.
    const Session session = **session_;
    QPointer<SessionDetailDialog> self(this);
    // Set before rebuild(), so that the new header shows the stop button disabled and a second
    // press cannot start another run.
    stopping_ = true;
    rebuild();
    // On a web console nobody is selected: the command goes in the signed-in parent's name.
    const std::optional<Avatar> selected = s_.hub.commandActor();
    const QString thisDevice = s_.hub.commandDeviceId();
    // The order matters: the session is marked finished only after the logout succeeded, so a
    // failed command leaves it recorded as running. The variable then holds the result of the last
    // step taken, and one check below covers a failure of either. The pointer refers to a local of
    // this coroutine, which lives on across the wait.
    Outcome<void> outcome = co_await s_.actions.avatarLogoutAction(
        selected ? &*selected : nullptr, thisDevice, session.fields().deviceId);
    if (outcome)
        outcome = co_await s_.sessions.update(session.id(), finishedMark());
    // The dialog may have been closed and destroyed during the wait. In that case neither the
    // toast nor the signal follows.
    if (!self)
        co_return;
    // Cleared whatever the outcome, so that after a failure the button can be pressed again. After
    // a success the button disappears once the stream has delivered the session as finished.
    stopping_ = false;
    if (!outcome)
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
    rebuild();
    // Emitted last, when the flag and the view are up to date again; the argument is true only if
    // both steps succeeded.
    Q_EMIT stopped(static_cast<bool>(outcome));
}

} // namespace zentavo

#include "moc_session_detail_dialog.cpp"

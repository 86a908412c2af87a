/*
 * Draws a child's card from ChildCardModel and keeps it current. Each change signal of the model
 * queues one render, which takes a CardView snapshot and places two parts from it: the core
 * (header and details rows) above, the sessions area (bar and texts) below. Each part is updated
 * in place where it can be and rebuilt where its structure changed, so the member pointers to
 * inner widgets hold only as long as the part that contains them. Tap handlers read the model
 * again when they run, because a kept widget can outlive the session or device it was built for.
 */
#include "widgets/cards/child_style_card.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/cards/child_card_bar.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/mode/mode_details_row_widget.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/tool_tip_bubble.h"
#include "widgets/state/guarded_task.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/animated_icon_widget.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace zentavo {

namespace {

// In child view this radius rounds both the painted white card and the sessions area's ink well,
// so the two corners stay matched.
constexpr int childCardRadius = 24;
constexpr int childCardSide = 16;
constexpr int childCardHeaderMinHeight = 52;
constexpr int childCardHeaderRadius = 16;
constexpr int childCardIconSize = 24;
constexpr qint64 childCardTurnMs = 2000;

QString childCardText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

// QLabel guesses the format of its text by default. Plain text is forced so that a mode or child
// name containing markup shows as typed. Wrapping is on here, and childCardInline turns it off
// again for its pieces.
QLabel* childCardLabel(const QString& text, const KitTextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

// A 20 px picture followed by a text, as one inline piece of the sessions area.
QWidget* childCardInline(QWidget* icon, QLabel* text, QWidget* parent)
{
    // The icon and text may arrive without a parent, as buildSessionsArea passes them. Reparenting
    // hands them to the piece, which deletes them with itself.
    auto* piece = new QWidget(parent);
    auto* row = new QHBoxLayout(piece);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    icon->setParent(piece);
    text->setParent(piece);
    // One line per piece: the label came from childCardLabel with wrapping on, and the surrounding
    // flow is meant to move whole pieces, not break inside one.
    text->setWordWrap(false);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return piece;
}

QLabel* childCardAsset(const char* name, int size, QWidget* parent)
{
    return ImageU::asset(ImageFileName::getSVG(QString::fromLatin1(name)),
        ImageU::Options { .height = size, .width = size }, parent);
}

// Without a mode the brand blue stands in, so callers get a usable colour in either case.
QColor childCardModeColour(const std::optional<Profile>& mode)
{
    return KitPalette::color(mode ? QRgb(mode->fields().bgColor) : KitPalette::brandBlue);
}

} // namespace

ChildStyleCard::ChildStyleCard(
    ChildCardModel::Services services, QString avatarId, bool isChildView, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , model_(new ChildCardModel(services, std::move(avatarId), this))
    , isChildView_(isChildView)
    , column_(new QVBoxLayout(this))
{
    // The id is read back from the model because the avatarId parameter was moved into it and no
    // longer holds the text.
    setObjectName(QStringLiteral("child_style_card_") + model_->avatarId());
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(model_, &ChildCardModel::changed, this, &ChildStyleCard::scheduleRender);
    // A signal emitted while the model was being constructed came before the connection above.
    // Rendering once directly shows whatever the model already knows.
    render();
}

// All three must hold: the icon exists, no widget between it and the card is hidden, and the model
// still has a pending change. isVisibleTo asks relative to the card, so the answer does not depend
// on the card itself being on screen.
bool ChildStyleCard::isTurning() const
{
    return turning_ && turning_->isVisibleTo(this) && model_->pendingModeChange().has_value();
}

void ChildStyleCard::scheduleRender()
{
    // Several changes within one turn of the event loop collapse into one render: if three streams
    // deliver together, the first call queues and the other two return here. The queued call has
    // the card as its context, so Qt drops it if the card is destroyed first.
    if (renderScheduled_)
        return;
    renderScheduled_ = true;
    QMetaObject::invokeMethod(this, &ChildStyleCard::render, Qt::QueuedConnection);
}

// The inputs of the header and details rows besides the view's session texts and the look
// below: the rows keep their widgets while these stay the same.
struct ChildStyleCard::CoreInputs {
    ChildCardModel::Rows rows;
    UserCardHeaderType state;
    // The Warning struct has no comparison of its own, so its four fields are copied into a tuple,
    // which does.
    std::optional<std::tuple<DeviceHealth, bool, QString, QString>> warning;
    ChildCardModel::RightEnd rightEnd;
    // The header shows the mode's symbol.
    bool hasMode;
    // The header is tappable while there is a session.
    bool hasSession;
    // The mode's details row, updated in place.
    bool hasAllowance;
    // The whole action is compared, so one pending change replaced by another rebuilds the core,
    // just as starting or ending one does.
    std::optional<Action> pendingModeChange;
    bool isManager;
    // The name is built into the ids and tooltips of the header's buttons, which are not updated
    // in place. A new name therefore has to rebuild the core.
    QString childName;
    QString thisDeviceId;

    // Defaulted, so a field added here takes part in the comparison without further work. It needs
    // a type that can be compared.
    bool operator==(const CoreInputs&) const = default;
};

// What the kept header and details rows take in place.
struct ChildStyleCard::CoreLook {
    // The mode's colour, its header's background and symbol.
    QColor colour;
    // Fields here may change without replacing the core. Anything that adds or removes a widget
    // belongs in CoreInputs instead.
    QColor background;
    char32_t symbol;
    QString modeHeaderText;
    QString lastActive;

    bool operator==(const CoreLook&) const = default;
};

// Session and mode enter only as present or absent. When one session gives way to another,
// hasSession stays true, the inputs compare equal and the header is kept.
std::optional<ChildStyleCard::CoreInputs> ChildStyleCard::coreInputs(
    const ChildCardModel::CardView& view) const
{
    std::optional<std::tuple<DeviceHealth, bool, QString, QString>> warning;
    if (view.warning)
        warning
            = std::tuple(view.warning->health, view.warning->location, view.warning->text, view.warning->id);
    return CoreInputs { view.rows, view.state, std::move(warning), view.rightEnd, model_->mode().has_value(),
        model_->session().has_value(), view.allowance.has_value(), model_->pendingModeChange(),
        model_->isManager(), childName(), thisDeviceId() };
}

// The colours must follow the same rules as buildModeHeader, which draws a fresh header without
// using this look. If the two differ, a header would change its look on the first restyle. The
// symbol is 0 without a mode, and then no symbol label was built either.
ChildStyleCard::CoreLook ChildStyleCard::coreLook(const ChildCardModel::CardView& view) const
{
    const std::optional<Profile>& mode = model_->mode();
    return CoreLook { childCardModeColour(mode),
        mode ? KitPalette::withAlpha(QRgb(mode->fields().bgColor), 0.1)
             : KitPalette::color(KitPalette::brandBlue, 0.1),
        mode ? char32_t(mode->fields().icon) : char32_t(0), view.modeHeaderText, view.lastActive };
}

void ChildStyleCard::render()
{
    // Cleared before any work, so a change that arrives during the render can queue another one.
    renderScheduled_ = false;
    ++renderCount_;
    // With the child or its balance unknown the card goes empty. The inner widgets are descendants
    // of content_ and go with it, so the pointers that decide between update and rebuild are
    // cleared here. The remaining ones are read only behind core_ or sessionsArea_ and are set
    // again by the next build.
    if (!model_->isReady()) {
        if (content_) {
            content_->hide();
            content_->deleteLater();
            content_ = nullptr;
        }
        core_ = nullptr;
        detailsRow_ = nullptr;
        coreDrawnFrom_.reset();
        sessionsArea_ = nullptr;
        turning_ = nullptr;
        // paintEvent draws the background only while there is content, so the old one has to be
        // erased by a repaint.
        update();
        return;
    }
    // One snapshot serves both parts, so the header and the bar show values from the same moment.
    const ChildCardModel::CardView view = model_->view();
    if (!content_) {
        content_ = new QWidget(this);
        auto* column = new QVBoxLayout(content_);
        // Only the top gap is set here. The core and the sessions area add their own side margins,
        // which lets the sessions area's tap and hover surface reach the card's edges.
        column->setContentsMargins(0, childCardSide, 0, 0);
        column->setSpacing(0);
        column_->addWidget(content_);
        // The card's own background is drawn under a content only.
        update();
    }
    // What changes in place or anew draws itself: repainting the whole card for each tick of
    // the session would wake the painting threads (a tall fill is split over them).
    placeCore(view);
    placeSessionsArea(view);
}

// The header and details rows, drawn anew only when what they show changed.
void ChildStyleCard::placeCore(const ChildCardModel::CardView& view)
{
    // Equal inputs mean the existing widgets still have the right structure, so colours, texts and
    // allowance are pushed into them. A running rotation of the pending icon also carries on,
    // which a rebuild would start over.
    std::optional<CoreInputs> inputs = coreInputs(view);
    if (core_ && inputs && coreDrawnFrom_ && *coreDrawnFrom_ == *inputs) {
        restyleCore(view);
        if (detailsRow_ && view.allowance)
            detailsRow_->setParams(detailsRowParams(view));
        return;
    }
    coreDrawnFrom_ = inputs ? std::make_shared<const CoreInputs>(std::move(*inputs)) : nullptr;
    // Records the look that buildCore is about to draw, so the next restyle compares against what
    // is really on screen.
    coreLookShown_ = std::make_shared<const CoreLook>(coreLook(view));
    // This and the pointers cleared below lead into the old core. buildCore sets just those its
    // rows use: noPreviousUsage sets headerBox_ alone, so a pointer left over from a mode header
    // would lead to a deleted widget.
    detailsRow_ = nullptr;
    if (core_) {
        // It may be running one of its own actions: it goes once the event has returned.
        core_->hide();
        // Hiding comes first because a hidden widget takes no room in its layout, so the old and
        // new core do not show together until the deletion happens.
        core_->deleteLater();
        core_ = nullptr;
    }
    turning_ = nullptr;
    headerBox_ = nullptr;
    modeSymbol_ = nullptr;
    modeText_ = nullptr;
    lastActive_ = nullptr;
    rightEnd_ = nullptr;
    auto* padded = new QWidget(content_);
    QWidget* core = buildCore(view, padded);
    // Rows::none gives no widget, so the empty holder is dropped at once. core_ then stays null,
    // and the next render comes through this path again instead of comparing inputs.
    if (!core) {
        delete padded;
        return;
    }
    auto* sides = new QVBoxLayout(padded);
    sides->setContentsMargins(childCardSide, 0, childCardSide, 0);
    sides->addWidget(core);
    // Index 0 keeps the core above the sessions area, which may already be in the layout from an
    // earlier render.
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, padded);
    core_ = padded;
}

// The kept header's new look: its background, the mode's symbol, text and colour, the switch
// or pending change at its end in that colour, and when the child was last active.
void ChildStyleCard::restyleCore(const ChildCardModel::CardView& view)
{
    auto look = std::make_shared<const CoreLook>(coreLook(view));
    // Most of the card's ticks can end here when neither text nor colour moved.
    if (coreLookShown_ && *coreLookShown_ == *look)
        return;
    // The new look is stored before the early return below, while the old one is kept for the
    // colour comparison at the end.
    const std::shared_ptr<const CoreLook> before = std::exchange(coreLookShown_, look);
    // Set in the noActiveSession rows only. The steps after the return concern the mode header,
    // since the other headers have a fixed colour and text.
    if (lastActive_)
        lastActive_->setText(look->lastActive);
    if (view.rows != ChildCardModel::Rows::modeHeader)
        return;
    if (headerBox_)
        headerBox_->setFill(look->background);
    if (modeSymbol_)
        modeSymbol_->setPixmap(
            MaterialIconFont::pixmap(look->symbol, look->colour, 20, modeSymbol_->devicePixelRatioF()));
    if (modeText_) {
        KitTextStyle::boldFace(16, look->colour).applyTo(modeText_);
        modeText_->setText(look->modeHeaderText);
    }
    // A new text alone leaves the right end as it is. Only another colour replaces it. Its kind
    // cannot differ here, because rightEnd is part of CoreInputs and equal inputs led to this
    // call, so buildRightEnd returns a widget again.
    if (rightEnd_ && headerBox_ && (!before || before->colour != look->colour)) {
        // The switch button and the pending change's icons are drawn in the mode's colour.
        auto* row = static_cast<QHBoxLayout*>(headerBox_->layout());
        // The old icon goes with the old right end. buildRightEnd sets the pointer again if the
        // change is still pending.
        turning_ = nullptr;
        QWidget* end = buildRightEnd(view, headerBox_);
        row->replaceWidget(rightEnd_, end);
        rightEnd_->hide();
        rightEnd_->deleteLater();
        rightEnd_ = end;
    }
}

// The bar and its texts: updated in place, the area drawn anew when the multiplier changed.
void ChildStyleCard::placeSessionsArea(const ChildCardModel::CardView& view)
{
    // Two absent multipliers count as the same, one absent and one present do not, and two present
    // ones must match in both texts. The explainer counts because the tap handler holds its own
    // copy of it, which an in-place update would not reach.
    const auto sameMultiplier = [&] {
        if (view.multiplier.has_value() != multiplierShown_.has_value())
            return false;
        return !view.multiplier
            || (view.multiplier->text == multiplierShown_->text
                && view.multiplier->explainer == multiplierShown_->explainer);
    };
    // bar_, tokenText_ and freeText_ belong to the current area, so they are valid whenever
    // sessionsArea_ is set.
    if (sessionsArea_ && sameMultiplier()) {
        bar_->setParts(view.bar.total, view.bar.tokenPart);
        tokenText_->setText(view.tokenLine);
        freeText_->setText(view.freeLine);
        return;
    }
    if (sessionsArea_) {
        sessionsArea_->hide();
        sessionsArea_->deleteLater();
    }
    multiplierShown_ = view.multiplier;
    sessionsArea_ = buildSessionsArea(view, content_);
    // Appended at the end, so the area stands below the core if there is one.
    content_->layout()->addWidget(sessionsArea_);
}

// Returns the widget for the view's rows, or null for none. The header builders also set the
// member pointers that restyleCore uses later, so placeCore has to clear those before calling
// this.
QWidget* ChildStyleCard::buildCore(const ChildCardModel::CardView& view, QWidget* parent)
{
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    switch (view.rows) {
    case ChildCardModel::Rows::none:
        return nullptr;
    case ChildCardModel::Rows::detailsOnly:
        return buildDetailsRow(view, parent);
    case ChildCardModel::Rows::noPreviousUsage: {
        QWidget* box = buildHeaderBox(KitPalette::color(KitPalette::brandBlue, 0.1), parent);
        // The cast relies on buildHeaderBox, which installs a QHBoxLayout on each box it returns.
        auto* row = static_cast<QHBoxLayout*>(box->layout());
        QLabel* text = childCardLabel(childCardText(QStringLiteral("page_group_view"), "no_previous_usage"),
            KitTextStyle::boldFace(16, blue), box);
        text->setObjectName(QStringLiteral("tid_no_previous_usage"));
        row->addWidget(text, 1, Qt::AlignVCenter);
        row->addWidget(buildViewModesButton(box), 0, Qt::AlignVCenter);
        return box;
    }
    case ChildCardModel::Rows::noActiveSession: {
        QWidget* box = buildHeaderBox(KitPalette::color(KitPalette::brandBlue, 0.1), parent);
        auto* row = static_cast<QHBoxLayout*>(box->layout());
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel* title = childCardLabel(childCardText(QStringLiteral("page_group_view"), "no_active_session"),
            KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)), box);
        title->setObjectName(QStringLiteral("tid_no_active_session"));
        QLabel* last = childCardLabel(
            view.lastActive, KitTextStyle::regular(14, KitPalette::color(KitPalette::labelGrey, 0.7)), box);
        last->setObjectName(QStringLiteral("tid_last_active"));
        // Kept so that restyleCore can renew the text without rebuilding the header.
        lastActive_ = last;
        texts->addWidget(title);
        texts->addWidget(last);
        if (view.warning) {
            texts->addSpacing(4);
            texts->addWidget(buildWarning(*view.warning, box));
        }
        row->addLayout(texts, 1);
        row->addWidget(buildViewModesButton(box), 0, Qt::AlignVCenter);
        return box;
    }
    case ChildCardModel::Rows::modeHeader: {
        auto* core = new QWidget(parent);
        auto* column = new QVBoxLayout(core);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildModeHeader(view, core));
        // Whether there is an allowance is part of CoreInputs, so this row appears or disappears
        // through a rebuild, while a changed allowance goes through setParams.
        if (view.allowance) {
            column->addSpacing(8);
            column->addWidget(buildDetailsRow(view, core));
        }
        return core;
    }
    }
    return nullptr;
}

QWidget* ChildStyleCard::buildHeaderBox(const QColor& background, QWidget* parent)
{
    // Painted rather than styled: a style sheet would pass to every widget inside.
    auto* box = new RoundedBox(background, std::nullopt, childCardHeaderRadius, parent);
    box->setObjectName(QStringLiteral("child_card_header"));
    box->setMinimumHeight(childCardHeaderMinHeight);
    // Recorded for every kind of header, though restyleCore refills the background for the mode
    // header only.
    headerBox_ = box;
    auto* row = new QHBoxLayout(box);
    // With 6 above and below, the minimum height of 52 leaves at least 40 for the row's content.
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(8);
    return box;
}

QWidget* ChildStyleCard::buildModeHeader(const ChildCardModel::CardView& view, QWidget* parent)
{
    const std::optional<Profile>& mode = model_->mode();
    const QColor colour = childCardModeColour(mode);
    QWidget* box = buildHeaderBox(mode ? KitPalette::withAlpha(QRgb(mode->fields().bgColor), 0.1)
                                       : KitPalette::color(KitPalette::brandBlue, 0.1),
        parent);
    auto* row = static_cast<QHBoxLayout*>(box->layout());
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);

    auto* title = new QWidget(box);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    // Without a mode there is no symbol label and modeSymbol_ stays null. A mode appearing later
    // changes hasMode and so rebuilds the header.
    if (mode) {
        modeSymbol_ = MaterialIconFont::label(char32_t(mode->fields().icon), colour, 20, title);
        titleRow->addWidget(modeSymbol_);
    }
    QLabel* text = childCardLabel(view.modeHeaderText, KitTextStyle::boldFace(16, colour), title);
    text->setObjectName(QStringLiteral("tid_mode_header"));
    modeText_ = text;
    const std::optional<Session>& session = model_->session();
    // Only a manager can open the session's details, and only if there is a session. Both
    // conditions are in CoreInputs, so the plain and the tappable title replace each other through
    // a rebuild.
    if (model_->isManager() && session) {
        auto* tappable = new InkWellT(
            text,
            // The session shown when tapped: the header stays while only its session changes.
            [this] {
                if (const std::optional<Session>& now = model_->session())
                    ScreenOpeners::shared().openSessionDetailDialog(this, now->id()).then([] {});
            },
            QStringLiteral("tid_mode_header_session"), title);
        tappable->setCursor(Qt::PointingHandCursor);
        tappable->setBorderRadius(8);
        titleRow->addWidget(tappable, 1);
    } else {
        titleRow->addWidget(text, 1);
    }
    texts->addWidget(title);
    if (view.warning)
        texts->addWidget(buildWarning(*view.warning, box));
    row->addLayout(texts, 1);
    // Null when the view asks for no right end. The title then takes the full width and rightEnd_
    // stays null.
    if (QWidget* end = buildRightEnd(view, box)) {
        row->addWidget(end, 0, Qt::AlignVCenter);
        rightEnd_ = end;
    }
    return box;
}

// Builds the switch button or the turning icon in the mode's colour, or returns null. Called for a
// new header and again by restyleCore when the colour changes, so it leaves rightEnd_ and the
// placing to its callers but sets turning_ itself.
QWidget* ChildStyleCard::buildRightEnd(const ChildCardModel::CardView& view, QWidget* parent)
{
    const QColor colour = childCardModeColour(model_->mode());
    const QString name = childName();
    if (view.rightEnd == ChildCardModel::RightEnd::switchMode) {
        return new ZtIconButton(
            {
                .icon = MaterialIconFont::icon(MaterialGlyph::cached, colour, childCardIconSize),
                .onPressed =
                    [this] {
                        const std::optional<Session>& session = model_->session();
                        const MobileSwitchProfileArgs args {
                            .showClose = false,
                            .avatarId = model_->avatarId(),
                            .deviceId = session ? std::optional(session->fields().deviceId) : std::nullopt,
                            .currentAvatarId = model_->avatarId(),
                            .currentDeviceId = thisDeviceId(),
                            .viewOnly = false,
                        };
                        ScreenOpeners::shared().openSwitchProfileView(this, args).then([] {});
                    },
                .tooltip = childCardText(QStringLiteral("switch_mode"), "choose_mode_mobile"),
                .iconSize = childCardIconSize,
                .id = QStringLiteral("tid_switch_mode_") + name,
                .color = colour,
            },
            parent);
    }
    if (view.rightEnd == ChildCardModel::RightEnd::pending) {
        auto* holder = new QWidget;
        auto* padding = new QVBoxLayout(holder);
        padding->setContentsMargins(0, 8, 0, 8);
        turning_ = new AnimatedIconWidget(MaterialGlyph::cached, colour, childCardIconSize,
            IconAnimationType::rotation, childCardTurnMs, holder);
        turning_->setObjectName(QStringLiteral("tid_mode_change_turning"));
        padding->addWidget(turning_);
        // The tap surface wraps the turning icon, so tapping the icon itself cancels the pending
        // change.
        auto* cancel = new InkWellT(
            holder, [this] { cancelPendingModeChange(); }, QStringLiteral("tid_cancel_switch_mode_") + name,
            parent);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setBorderRadius(childCardIconSize);
        return cancel;
    }
    return nullptr;
}

// Opens the same view as the switch button, but view-only, with a close button, and for this
// device instead of the session's.
QWidget* ChildStyleCard::buildViewModesButton(QWidget* parent)
{
    const QString name = childName();
    const QColor blue = KitPalette::color(KitPalette::brandBlue);
    return new ZtIconButton(
        {
            .icon = MaterialIconFont::icon(MaterialGlyph::list, blue, childCardIconSize),
            .onPressed =
                [this] {
                    const MobileSwitchProfileArgs args {
                        .showClose = true,
                        .avatarId = model_->avatarId(),
                        .deviceId = thisDeviceId(),
                        .currentAvatarId = model_->avatarId(),
                        .currentDeviceId = thisDeviceId(),
                        .viewOnly = true,
                    };
                    ScreenOpeners::shared().openSwitchProfileView(this, args).then([] {});
                },
            .tooltip = StringExtensions::inject(
                childCardText(QStringLiteral("switch_mode"), "view_only_overlay_title"), name),
            .iconSize = childCardIconSize,
            .id = QStringLiteral("tid_view_modes_") + name,
            .color = blue,
        },
        parent);
}

QWidget* ChildStyleCard::buildWarning(const ChildCardModel::Warning& warning, QWidget* parent)
{
    // Red with the fix-required picture is the default for any health not named below, so a health
    // added later shows as a problem until it gets its own case.
    const char* icon = "child_style/device_fix_required_small.svg";
    QColor colour = KitPalette::color(KitPalette::red);
    if (warning.health == DeviceHealth::UNTRACKED) {
        icon = "child_style/device_untracked_small.svg";
        colour = KitPalette::color(KitPalette::labelGrey, 0.7);
    } else if (warning.health == DeviceHealth::OFFLINE) {
        icon = "child_style/device_offline_small.svg";
        colour = KitPalette::color(KitPalette::orange);
    }
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(4);
    row->addWidget(childCardAsset(icon, 16, line), 0, Qt::AlignVCenter);
    QLabel* text = childCardLabel(warning.text, KitTextStyle::boldFace(12, colour), line);
    row->addWidget(text, 1, Qt::AlignVCenter);
    auto* tappable = new InkWellT(
        line,
        // The device shown when tapped: the warning stays while only its device changes.
        [this] {
            // With no device an empty optional is passed on, and openDeviceDetail answers with its
            // not-found message.
            const std::optional<Device>& now = model_->device();
            openDeviceDetail(now ? std::optional<QString>(now->id()) : std::nullopt).then([] {});
        },
        warning.id, parent);
    tappable->setCursor(Qt::PointingHandCursor);
    tappable->setBorderRadius(6);
    return tappable;
}

// The view must have an allowance, as it is dereferenced here. Shared by the first build and the
// in-place update, so both give the row the same values.
ModeDetailsRowWidget::Params ChildStyleCard::detailsRowParams(const ChildCardModel::CardView& view) const
{
    const std::optional<Profile>& mode = model_->mode();
    return ModeDetailsRowWidget::Params {
        .modeAllowance = *view.allowance,
        .currentModeId = mode ? std::optional<QString>(mode->id()) : std::nullopt,
        .timeLeftToday = view.timeLeft,
        // Only the mode header's row warns that time ends soon.
        .isEndingSoon = view.rows == ChildCardModel::Rows::modeHeader && view.isEndingSoon,
    };
}

QWidget* ChildStyleCard::buildDetailsRow(const ChildCardModel::CardView& view, QWidget* parent)
{
    detailsRow_ = new ModeDetailsRowWidget(detailsRowParams(view), services_.time, &services_.holder, parent);
    return detailsRow_;
}

QWidget* ChildStyleCard::buildSessionsArea(const ChildCardModel::CardView& view, QWidget* parent)
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(childCardSide, childCardSide, childCardSide, childCardSide);
    column->setSpacing(8);
    auto* bar = new ChildCardBar(view.bar.total, view.bar.tokenPart, area);
    bar->setObjectName(QStringLiteral("tid_sessions_bar"));
    bar_ = bar;
    column->addWidget(bar);

    auto* texts = new QWidget(area);
    auto* wrap = new FlowLayout(texts, 16, 4);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    // The label starts without a parent and is adopted by childCardInline.
    QLabel* token = childCardLabel(view.tokenLine, KitTextStyle::regular(14, dark), nullptr);
    token->setObjectName(QStringLiteral("tid_token_time"));
    tokenText_ = token;
    wrap->addWidget(childCardInline(childCardAsset("child_style/token.svg", 20, nullptr), token, texts));
    QLabel* free = childCardLabel(view.freeLine, KitTextStyle::regular(14, dark), nullptr);
    free->setObjectName(QStringLiteral("tid_free_time"));
    freeText_ = free;
    wrap->addWidget(
        childCardInline(childCardAsset("child_style/blue_ellipse.svg", 20, nullptr), free, texts));
    if (view.multiplier) {
        QLabel* clock = MaterialIconFont::label(MaterialGlyph::accessTime, dark, 16);
        QLabel* text = childCardLabel(view.multiplier->text, KitTextStyle::boldFace(14, dark), nullptr);
        text->setObjectName(QStringLiteral("tid_multiplier_text"));
        QWidget* piece = childCardInline(clock, text, nullptr);
        // This ink well lies inside the area's own one: the multiplier shows its explainer, while
        // the rest of the area opens the sessions.
        auto* multiplier = new InkWellT(
            piece,
            [piece, explainer = view.multiplier->explainer] {
                ToolTipBubble::show(piece, piece->mapToGlobal(QPoint(0, piece->height())), explainer);
            },
            QStringLiteral("tid_multiplier"), texts);
        multiplier->setToolTip(view.multiplier->explainer);
        multiplier->setProperty("explainer", view.multiplier->explainer);
        wrap->addWidget(multiplier);
    }
    column->addWidget(texts);

    auto* sessions = new InkWellT(
        area,
        [this] {
            ScreenOpeners::shared().openMobileAvatarSessionsOverlay(this, model_->avatarId()).then([] {});
        },
        QStringLiteral("tid_sessions"), parent);
    sessions->setCursor(Qt::PointingHandCursor);
    sessions->setHoverColor(KitPalette::color(KitPalette::brandBlue, 0.1));
    // Only in child view does the card have a rounded background, so only there is the hover
    // surface rounded to fit it.
    if (isChildView_)
        sessions->setBorderRadius(childCardRadius);
    sessions->setToolTip(StringExtensions::inject(
        childCardText(QStringLiteral("child_style_sessions"), "someone_sessions"), childName()));
    return sessions;
}

QString ChildStyleCard::childName() const
{
    return model_->avatar() ? model_->avatar()->name() : QString();
}

QString ChildStyleCard::thisDeviceId() const
{
    // An empty string stands for a device id that is not known yet.
    return services_.holder.deviceId().currentValue().value_or(QString());
}

void ChildStyleCard::cancelPendingModeChange()
{
    // Only a failure is reported. After a success the icon is not touched here: it goes when the
    // model no longer has the pending change and the following render rebuilds the core.
    awaitFor<Outcome<void>>(
        this, QStringLiteral("ChildStyleCard"), [this] { return model_->cancelPendingModeChange(); },
        [](Outcome<void> outcome) {
            if (!outcome.ok())
                ToastPresenter::showTopStyledToast(
                    { .text = outcome.error().message(), .type = ToastType::ERROR });
        });
}

// A manager goes straight on. Anyone else must first pass the PIN view, so the missing-device
// message also comes after it. The id is taken by value, because the coroutine still needs it
// after suspending, when the caller's temporary is gone.
QCoro::Task<void> ChildStyleCard::openDeviceDetail(std::optional<QString> deviceId)
{
    // The card can be destroyed while the PIN view is open. This pointer turns null then, and it
    // is checked before the coroutine goes on using the card.
    QPointer<ChildStyleCard> self(this);
    if (!model_->isManager()) {
        const QStringList pins = services_.hub.adminPins();
        if (pins.isEmpty()) {
            // No parent can open the device settings for a child here: refuse.
            ToastPresenter::showTopStyledToast({
                .text = childCardText(
                    QStringLiteral("page_user"), "parent_pin_not_set_cannot_open_device_settings"),
                .type = ToastType::ERROR,
            });
            co_return;
        }
        const bool passed
            = co_await ScreenOpeners::shared().openMobilePinVerifyView(this, pins, model_->avatar());
        if (!passed || !self)
            co_return;
    }
    if (!deviceId || deviceId->isEmpty()) {
        ToastPresenter::showTopStyledToast({
            .text = childCardText(QStringLiteral("page_device_view"), "device_not_found"),
            .type = ToastType::WARNING,
        });
        co_return;
    }
    co_await ScreenOpeners::shared().openMobileDeviceDetailScreen(this, *deviceId, false);
}

void ChildStyleCard::paintEvent(QPaintEvent*)
{
    // Outside child view the card paints no background, so whatever lies behind it shows through.
    // An empty card paints nothing in either view.
    if (!isChildView_ || !content_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KitPalette::color(KitPalette::white));
    p.drawRoundedRect(QRectF(rect()), childCardRadius, childCardRadius);
}

} // namespace zentavo

#include "moc_child_style_card.cpp"

/*
 * Draws one mode as a card and makes it anew whenever its state is rebuilt. The constructor and
 * build both end in rebuild, which throws away the previous card and lays out header, badge,
 * details row and used time from params_. The finished card is wrapped in a tap target that
 * becomes content_, the one widget the next rebuild has to remove. Texts and colours are worked
 * out during that pass, so nothing in an existing card is updated in place.
 */
#include "widgets/mode/mode_selector_row_widget.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "services/time_bar_service.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/mode/mode_details_row_widget.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QColor modeSelectorGrey = QColor::fromRgba(0xFF6B7280);
} // namespace

ModeSelectorRowWidget::ModeSelectorRowWidget(
    Params params, const TimeService& timeService, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , params_(std::move(params))
    , timeService_(timeService)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QColor ModeSelectorRowWidget::borderColour() const
{
    const Profile& mode = params_.modeAllowance.profile();
    // An unset selectedModeId never equals an id, so without a choice the card gets the idle
    // border. The mode's colour is read as a QRgb, alpha included.
    if (params_.selectedModeId == mode.id())
        return QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    return QColor::fromRgba(idleBorder);
}

qint64 ModeSelectorRowWidget::usedSeconds() const
{
    // Counts the sessions carried by this mode's allowance, not all the child's sessions of the
    // day.
    return TimeBarService::usedSeconds(params_.modeAllowance.getModeSessions());
}

void ModeSelectorRowWidget::build()
{
    rebuild();
}

void ModeSelectorRowWidget::rebuild()
{
    // Null only on the first pass, from the constructor. Later the old card is hidden at once,
    // because deleteLater waits for the event loop and both cards could otherwise be seen
    // together.
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    const Profile& mode = params_.modeAllowance.profile();
    const QString name = mode.displayName();
    const QColor modeColour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    const bool inUse = params_.inUseModeId == mode.id();
    const bool selected = params_.selectedModeId == mode.id();

    auto* card = new RoundedBox(Qt::white, borderColour(), 16);
    card->setObjectName(QStringLiteral("mode_selector_card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ModeImageWidget(40, mode), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new PlainLabel(StringExtensions::toCapitalize(name));
    // Plain text, so characters in a name that look like markup are shown as typed. Only this
    // title is capitalised; the test ids use the name as displayName returns it.
    title->setTextFormat(Qt::PlainText);
    KitTextStyle::boldFace(16, QColor::fromRgba(0xFF1F2A37)).applyTo(title);
    titles->addWidget(TestableWrapper::wrapTestable(title, QStringLiteral("tid_mode_name_") + name));
    // Depends on the child being in some mode, not in this one, so a manager then gets the link on
    // the other modes' cards too.
    if (isCtaAllowed()) {
        auto* edit = new QWidget;
        auto* editRow = new QHBoxLayout(edit);
        editRow->setContentsMargins(0, 0, 0, 0);
        editRow->setSpacing(4);
        editRow->addWidget(MaterialIconFont::label(MaterialGlyph::edit, modeColour, 16));
        auto* editText = new PlainLabel(LocKey(QStringLiteral("global"), QStringLiteral("edit")).text());
        KitTextStyle::boldFace(14, modeColour).applyTo(editText);
        editRow->addWidget(editText);
        editRow->addStretch();
        const QString modeId = mode.id();
        // The callback holds a guarded pointer, which turns null when the row is destroyed, and a
        // copy of the id, so it relies on neither the row nor params_ still being there.
        QPointer<ModeSelectorRowWidget> self(this);
        auto* editLink = new InkWellT(
            edit,
            [self, modeId] {
                if (self)
                    ScreenOpeners::shared()
                        .openMobileModeView(self, MobileModeViewArguments { .modeId = modeId, .tabIndex = 0 })
                        .then([] {});
            },
            QStringLiteral("tid_mode_edit_") + name);
        editLink->setBorderRadius(8);
        titles->addWidget(editLink, 0, Qt::AlignLeft);
    }
    header->addLayout(titles, 1);
    // In use wins over selected: a mode that is both gets one badge, "in_use", with the matching
    // test id.
    if (inUse || selected) {
        const QString key = inUse ? QStringLiteral("in_use") : QStringLiteral("selected");
        auto* badge = new StatusBadge({
            .text = LocKey(QStringLiteral("switch_mode"), key).text(),
            .color = modeColour,
            .id = (inUse ? QStringLiteral("tid_mode_in_use_") : QStringLiteral("tid_mode_selected_")) + name,
        });
        header->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    column->addSpacing(16);
    column->addWidget(new ModeDetailsRowWidget(
        ModeDetailsRowWidget::Params {
            .modeAllowance = params_.modeAllowance,
            .currentModeId = params_.inUseModeId,
            .timeLeftToday = params_.timeLeftToday,
            .isEndingSoon = false,
        },
        timeService_, globalDataHolder()));

    // With no time used the line is left out altogether, its spacing included, rather than showing
    // a zero.
    const qint64 used = usedSeconds();
    if (used > 0) {
        column->addSpacing(16);
        auto* usedRow = new QHBoxLayout;
        usedRow->setSpacing(4);
        usedRow->addWidget(MaterialIconFont::label(MaterialGlyph::accessTime, modeSelectorGrey, 16));
        // Time this mode has taken today, said as used (the rows above say what is left).
        auto* usedText = new PlainLabel(StringExtensions::inject(
            LocKey(QStringLiteral("switch_mode"), QStringLiteral("mode_used_today")).text(),
            IntExtensions::formatSecondsToHm(used)));
        usedText->setObjectName(QStringLiteral("mode_selector_used_time"));
        KitTextStyle::regular(14, modeSelectorGrey).applyTo(usedText);
        usedRow->addWidget(usedText);
        usedRow->addStretch();
        column->addLayout(usedRow);
    }

    // The card was made without a parent and is handed to the tap target here. Keeping the tap
    // target in content_ lets the next rebuild take down the whole card through one pointer.
    auto* tap = new InkWellT(card, params_.onTap, QStringLiteral("tid_select_mode_") + name, this);
    tap->setBorderRadius(16);
    tap->setHoverColor(QColor::fromRgba(hoverColour));
    content_ = tap;
    column_->addWidget(tap);
}

} // namespace zentavo

#include "moc_mode_selector_row_widget.cpp"

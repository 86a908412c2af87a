/*
 * Builds the card's widgets once, empty of any mode, and fills them from a View in setView. The
 * last View stays in view_, and the callbacks of the edit link and the switch read the mode from
 * there when they fire, so they act on the mode last shown. The card writes no link itself: it
 * emits linkChanged, and its owner shows the outcome by calling setView again.
 */
#include "ui/modes/avatar_mode_card.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "ui/modes/day_band_layout.h"
#include "ui/modes/day_band_widget.h"
#include "ui/modes/mode_time_tabs.h"
#include "ui/modes/modes_screen_mobile_web.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int leftColumnWidth = 160;
constexpr int switchWidth = 200;
constexpr int cornerRadius = 17;
constexpr int bandGapAboveSwitch = 30;

QString cardText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

bool AvatarModeCard::showsDailyLimit(const Profile& mode)
{
    // A multiplier of 0 hides the limit even when the mode has one: 0 with a limit gives false, 1
    // with a limit gives true.
    return mode.multiplier() != 0 && mode.hasTimeLimit();
}

// view_ starts with a placeholder mode whose id is empty, and image_ stays null until the first
// setView. The callbacks are wired here for the card's whole life, so they must not hold a mode of
// their own.
AvatarModeCard::AvatarModeCard(ConfirmUnlink confirmUnlink, QWidget* parent)
    : QWidget(parent)
    , view_ { .mode = Profile(QString(), Profile::Fields {}) }
    , confirmUnlink_(std::move(confirmUnlink))
{
    setAttribute(Qt::WA_StyledBackground, false);
    const QColor dark = KitPalette::color(KitPalette::darkText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto* left = new QWidget(this);
    left->setFixedWidth(leftColumnWidth);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    imageBox_ = new QWidget(left);
    imageBox_->setFixedSize(40, 40);
    auto* imageLayout = new QVBoxLayout(imageBox_);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    head->addWidget(imageBox_, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    name_ = new PlainLabel(QString(), left);
    name_->setWordWrap(true);
    KitTextStyle::boldFace(14, dark).applyTo(name_);
    titles->addWidget(name_);
    auto* editContent = new QWidget;
    auto* editRow = new QHBoxLayout(editContent);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(4);
    editIcon_ = new QLabel(editContent);
    editText_ = new PlainLabel(cardText("global", "edit"), editContent);
    editRow->addWidget(editIcon_);
    editRow->addWidget(editText_);
    editRow->addStretch(1);
    // The callbacks below share this guard: the confirmation is a coroutine and may be resumed or
    // called when the card is already gone.
    QPointer<AvatarModeCard> self(this);
    edit_ = new InkWellT(editContent, [self] {
        if (!self)
            return;
        // The mode id is read at the click, not when the link is built, because the card can be
        // given another mode. Nothing waits for the opened view, hence the empty continuation.
        ScreenOpeners::shared()
            .openMobileModeView(
                self, MobileModeViewArguments { .modeId = self->view_.mode.id(), .tabIndex = 0 })
            .then([] {});
    });
    titles->addWidget(edit_);
    head->addLayout(titles, 1);
    column->addLayout(head);
    apps_ = new PlainLabel(QString(), left);
    apps_->setObjectName(QStringLiteral("mode_card_apps"));
    apps_->setWordWrap(true);
    KitTextStyle::regular(13, dark).applyTo(apps_);
    column->addWidget(apps_);
    limit_ = new PlainLabel(QString(), left);
    limit_->setObjectName(QStringLiteral("mode_card_daily_limit"));
    KitTextStyle::regular(13, dark).applyTo(limit_);
    column->addWidget(limit_);
    multiplier_ = new PlainLabel(QString(), left);
    multiplier_->setObjectName(QStringLiteral("mode_card_multiplier"));
    KitTextStyle::regular(13, dark).applyTo(multiplier_);
    column->addWidget(multiplier_);
    column->addStretch(1);
    row->addWidget(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(bandGapAboveSwitch);
    auto* switchRow = new QHBoxLayout;
    switchRow->addStretch(1);
    switch_ = new SwitchTextField(SwitchTextField::Params {
        .onChanged =
            [self](bool on) {
                if (self)
                    Q_EMIT self->linkChanged(self->view_.mode, on);
            },
        .titleStyle = KitTextStyle::regular(14, dark),
        .confirmChange = [self]() -> QCoro::Task<bool> {
            // Linking passes at once; unlinking asks first.
            if (!self)
                co_return false;
            // The switch still holds its old value here, so true means the person is about to
            // unlink. Without a confirmation function the change passes unasked.
            if (!self->switch_->value() || !self->confirmUnlink_)
                co_return true;
            QCoro::Task<bool> asking = self->confirmUnlink_(self->view_.mode);
            co_return co_await std::move(asking);
        },
    });
    switch_->setMinimumWidth(switchWidth);
    // The label gets at least 200 - 60 = 140 pixels of the switch's minimum width.
    switch_->titleLabel()->setMinimumWidth(switchWidth - 60);
    switchRow->addWidget(switch_);
    right->addLayout(switchRow);
    band_ = new DayBandWidget(this);
    right->addWidget(band_);
    right->addStretch(1);
    row->addLayout(right, 1);
}

// Parts that depend only on the mode are redone when the mode changed; the limit, the switch and
// the band also depend on the weekday, the child or the clock and are refreshed on every call.
void AvatarModeCard::setView(const View& view)
{
    // This has to be worked out before view_ is overwritten, or the new mode would be compared
    // with itself. The id is compared in addition to the streamed content.
    const bool modeChanged = !streamEquals(view.mode, view_.mode) || view.mode.id() != view_.mode.id();
    view_ = view;
    const Profile& mode = view.mode;
    const QColor colour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    const QString shownName = mode.displayName();
    setObjectName(QStringLiteral("mode_card_") + mode.id());

    // The test for image_ makes the first call fill the card even if its mode equals the
    // placeholder.
    if (modeChanged || !image_) {
        // The picture is replaced rather than updated. Deleting the old widget also takes it out
        // of the box's layout, so the box holds one picture at a time.
        delete image_;
        image_ = new ModeImageWidget(40, mode, std::nullopt, imageBox_);
        imageBox_->layout()->addWidget(image_);
        name_->setText(shownName);
        edit_->setObjectName(QStringLiteral("tid_mode_edit_") + shownName);
        editIcon_->setPixmap(MaterialIconFont::pixmap(MaterialGlyph::edit, colour, 14, devicePixelRatioF()));
        QPalette palette = editText_->palette();
        palette.setColor(QPalette::WindowText, colour);
        editText_->setPalette(palette);
        KitTextStyle::regular(13, colour).applyTo(editText_);
        apps_->setText(LocKey(QStringLiteral("mode_apps"), ModesScreenMobileWeb::appsRuleKey(mode)).text());
        multiplier_->setText(
            LocKey(QStringLiteral("multiplier_field"), ModesScreenMobileWeb::multiplierKey(mode.multiplier()))
                .text());
    }
    // The limit belongs to the weekday, so choosing another day must rewrite it although the mode
    // is the same.
    limit_->setVisible(showsDailyLimit(mode));
    if (showsDailyLimit(mode)) {
        limit_->setText(cardText("page_mode_detail_view", "daily_limits_tab_title") + QLatin1Char(':')
            + IntExtensions::formatSecondsToHm(
                ModeTimeTabs::dayOf(mode.allowances(), view.dayKey).limitSeconds()));
    }

    // The child's name can change without any change to the mode, so the label is written outside
    // the block above.
    switch_->titleLabel()->setText(
        StringExtensions::inject(cardText("page_modes_view", "allow_for_avatar"), view.avatarName));
    // The switch is set to what the view says, whatever the person last chose on it.
    switch_->setValue(view.linked);
    switch_->setObjectName(QStringLiteral("tid_mode_link_") + shownName);

    band_->setBand(DayBandLayout::of(mode.getTimeSlots(view.dayKey), view.isToday, view.localNow.time()),
        colour, view.now, view.localNow);

    const bool grey = !view.linked;
    // The effect is touched only when the state flips. greyed_ starts false, so a first view that
    // is linked changes nothing here, while an unlinked one installs the effect.
    if (grey != greyed_) {
        greyed_ = grey;
        if (grey)
            UIExtension::makeItGrey(this, true);
        else
            setGraphicsEffect(nullptr);
        // The ground is painted from greyed_, so a flip needs a repaint as well as the effect.
        update();
    }
}

void AvatarModeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel outline on pixel centres and inside the widget: a
    // card 300 wide is outlined from 0.5 to 299.5. Without it the outer half of the line would be
    // cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    // The fill comes first so that it does not cover the inner half of the outline. An unlinked
    // card is filled with the border colour itself, so its outline does not stand out.
    painter.fillPath(shape, KitPalette::color(greyed_ ? KitPalette::border : KitPalette::white));
    painter.setPen(KitPalette::color(KitPalette::border));
    painter.drawPath(shape);
}

} // namespace zentavo

#include "moc_avatar_mode_card.cpp"

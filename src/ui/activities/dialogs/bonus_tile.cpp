/*
 * Draws one bonus as a tile of fixed height, with the picture on the left and the name, tick box
 * and two amounts on the right. A left click on the tile and a change of the tick box run the same
 * callback, and neither touches chosen_. The owner works out the new state and hands it back
 * through setChosen, which brings the tick and the border into line.
 */
#include "ui/activities/dialogs/bonus_tile.h"

#include "foundation/image_file_name.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// The box is returned without a parent; the layout it is added to gives it one. The id names the
// text label, not the box, so a lookup by that name reaches the amount itself.
QWidget* tileAmount(const QString& picture, const QString& text, const QString& id)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(ImageU::asset(ImageFileName::getSVG(picture), ImageOptions { .height = 16, .width = 16 }));
    auto* label = new PlainLabel(text);
    label->setObjectName(id);
    KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(label);
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

} // namespace

// onTap may be empty, since both places that run it test it first. The layouts hand the child
// widgets to the tile, which deletes them with itself.
BonusTile::BonusTile(
    const Bonus& bonus, const Activity& activity, bool chosen, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , onTap_(std::move(onTap))
    , chosen_(chosen)
{
    // The selector in restyle uses this same name, so the two must change together or the border
    // is lost.
    setObjectName(QStringLiteral("bonus_tile"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(tileHeight);
    const QString name = bonus.displayName();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto* picture
        = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = bonus.fields().img });
    picture->setFixedSize(pictureSize, pictureSize);
    // Clicks on the picture fall through to the tile, so its mouseReleaseEvent handles them too.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(picture);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    // Two lines at most, the second ending in "…" when the name needs more.
    auto* title = new ClampedLabel(name, 2);
    title->setObjectName(QStringLiteral("tid_bonus_name_") + name);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1, Qt::AlignTop);
    // The new value from the box is ignored: the callback reports just a tap, and the tick settles
    // when the owner calls setChosen.
    checkbox_ = new CheckboxField(CheckboxField::Params {
        .value = chosen_,
        .onChanged =
            [this](bool) {
                if (onTap_)
                    onTap_();
            },
        .activeColor = KitPalette::color(KitPalette::accentBlue),
    });
    checkbox_->setObjectName(QStringLiteral("tid_checkbox_") + name);
    head->addWidget(checkbox_, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addStretch(1);
    column->addWidget(tileAmount(QStringLiteral("child_style/token.svg"), bonus.tokensAsString(&activity),
        QStringLiteral("tid_bonus_tokens_") + name));
    column->addWidget(tileAmount(QStringLiteral("child_style/gem.svg"), bonus.gemsAsString(&activity),
        QStringLiteral("tid_bonus_gems_") + name));
    row->addLayout(column, 1);
    restyle();
}

void BonusTile::setChosen(bool chosen)
{
    // Both states are compared because the box can differ from chosen_. If the box shows true
    // while chosen_ is false, setChosen(false) still goes on and unticks it.
    if (chosen == chosen_ && checkbox_->value() == chosen)
        return;
    chosen_ = chosen;
    checkbox_->setValue(chosen);
    restyle();
}

QColor BonusTile::borderColour() const
{
    return KitPalette::color(chosen_ ? KitPalette::accentBlue : KitPalette::border);
}

void BonusTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing on the tile and letting go outside it does nothing, which lets the user back out of
    // a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
    QFrame::mouseReleaseEvent(event);
}

void BonusTile::restyle()
{
    setStyleSheet(
        QStringLiteral("#bonus_tile { background: white; border: 2px solid %1; border-radius: 12px; }")
            .arg(borderColour().name()));
}

} // namespace zentavo

#include "moc_bonus_tile.cpp"

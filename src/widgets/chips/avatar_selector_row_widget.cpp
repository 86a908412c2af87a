#include "widgets/chips/avatar_selector_row_widget.h"

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/user_type.h"
#include "widgets/chips/chip_list.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

AvatarSelectorRowWidget::AvatarSelectorRowWidget(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const Avatar& avatar = params_.avatar;
    auto* card = new RoundedBox(Qt::white, QColor::fromRgba(0xFFE5E7EB), 24);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(
        new AvatarImageWidgetNew({ .avatar = avatar, .size = 48, .borderWidth = 1 }), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // A long name ends in "…" rather than widening the row past its list.
    auto* name = new ElidedLabel(avatar.name());
    KitTextStyle::boldFace(18, QColor::fromRgba(ChipList::textColour)).applyTo(name);
    texts->addWidget(
        TestableWrapper::wrapTestable(name, QStringLiteral("user_selector_name_") + avatar.name()));
    showsRole_ = avatar.name() != LocKey(QStringLiteral("page_splash"), QStringLiteral("other")).text();
    if (showsRole_) {
        auto* role = new PlainLabel(title(avatar.userType()));
        role->setTextFormat(Qt::PlainText);
        QColor roleColour(55, 65, 81);
        roleColour.setAlphaF(0.7F);
        KitTextStyle::regular(14, roleColour).applyTo(role);
        texts->addWidget(TestableWrapper::wrapTestable(role,
            QStringLiteral("user_selector_type_") + avatar.name() + QLatin1Char('_')
                + textForm(avatar.userType())));
    }
    row->addLayout(texts, 1);

    auto* arrowBox = new RoundedBox(Qt::transparent, QColor::fromRgba(0xFFF3F4F6), 24);
    auto* arrowRow = new QHBoxLayout(arrowBox);
    arrowRow->setContentsMargins(8, 8, 8, 8);
    arrowRow->addWidget(
        MaterialIconFont::label(MaterialGlyph::arrowForward, QColor::fromRgba(0xFF424242), 18));
    row->addWidget(arrowBox, 0, Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(UIExtension::wrapInkWell(card, params_.onTap,
        UIExtension::InkWellOptions {
            .borderRadius = 24, .hoverColor = QColor::fromRgba(ChipList::hoverColour), .id = params_.id }));
}

} // namespace zentavo

#include "moc_avatar_selector_row_widget.cpp"

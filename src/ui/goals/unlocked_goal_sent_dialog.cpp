#include "ui/goals/unlocked_goal_sent_dialog.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/image_u.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int sentPictureWidth = 125;
const QString sentPicture = QStringLiteral("assets/images/goals/goal_sent.png");

QString sentText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

UnlockedGoalSentDialog::UnlockedGoalSentDialog(QWidget* parent)
    : RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16, parent)
{
    setObjectName(QStringLiteral("UnlockedGoalSentDialog"));
    setFixedWidth(width);
    QPointer<UnlockedGoalSentDialog> self(this);
    const auto close = [self] {
        if (self)
            BlurredPopup::close(self);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(sentText("page_goal", "unlock_goal_sent_title"));
    title->setObjectName(QStringLiteral("unlock_goal_sent_title"));
    title->setWordWrap(true);
    KitTextStyle::boldFace(20, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    const QString closeId = LocKey(QStringLiteral("global"), QStringLiteral("close")).joinedKey();
    auto* closeButton = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = close,
        .tooltip = sentText("global", "close"),
        .id = closeId,
    });
    closeButton->setObjectName(closeId);
    head->addWidget(closeButton, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(
        ImageU::asset(sentPicture, ImageOptions { .width = sentPictureWidth }), 0, Qt::AlignHCenter);
    auto* description = new PlainLabel(sentText("page_goal", "unlock_goal_sent_description"));
    description->setObjectName(QStringLiteral("unlock_goal_sent_description"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(description);
    column->addWidget(description);
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("btn_big_ok")).joinedKey(),
        .onPressed = close,
        .styles = ButtonStyles::PRIMARY(),
        .text = sentText("global", "btn_big_ok").toUpper(),
    }));
}

} // namespace zentavo

#include "moc_unlocked_goal_sent_dialog.cpp"

/*
 * Maps a report's type and status to colours and glyphs and builds two widgets from them, keeping
 * no state. icon() takes glyph, colour and tooltip from the same type, so the three agree wherever
 * it is used. The switches have no default label, so a compiler can warn about a new enumerator,
 * while a value outside the enum gets the return after the switch.
 */
#include "widgets/badges/issue_look.h"

#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>
#include <QPushButton>

namespace zentavo {

namespace {
constexpr QRgb votingPurple = 0xFFB76FF7;
} // namespace

QColor IssueLook::color(IssueType type)
{
    switch (type) {
    case IssueType::BUG:
        return KitPalette::color(KitPalette::red);
    case IssueType::IMPROVEMENT:
        return KitPalette::color(KitPalette::brandBlue);
    case IssueType::FEATURE_REQUEST:
        return KitPalette::color(KitPalette::orange);
    }
    // An unknown type looks like a bug, here and in glyph(), so the fallback colour and icon
    // match.
    return KitPalette::color(KitPalette::red);
}

QColor IssueLook::color(IssueStatus status)
{
    switch (status) {
    case IssueStatus::RELEASED:
        return KitPalette::color(KitPalette::moreTokensGreen);
    case IssueStatus::SCHEDULED:
        return KitPalette::color(KitPalette::orange);
    case IssueStatus::OPEN_FOR_VOTING:
        return KitPalette::color(votingPurple);
    case IssueStatus::UNDER_REVIEW:
        return KitPalette::color(KitPalette::brandBlue);
    }
    // An unknown status takes the colour of UNDER_REVIEW.
    return KitPalette::color(KitPalette::brandBlue);
}

char32_t IssueLook::glyph(IssueType type)
{
    switch (type) {
    case IssueType::BUG:
        return MaterialGlyph::bugReport;
    case IssueType::IMPROVEMENT:
        return MaterialGlyph::autoFixHigh;
    case IssueType::FEATURE_REQUEST:
        return MaterialGlyph::lightbulb;
    }
    return MaterialGlyph::bugReport;
}

QLabel* IssueLook::icon(IssueType type, int size, QWidget* parent)
{
    QLabel* label = MaterialIconFont::label(glyph(type), color(type), size, parent);
    label->setToolTip(IssueParser::title(type));
    return label;
}

QPushButton* IssueLook::votePill(qint64 votes, bool voted, bool open, QWidget* parent)
{
    const QColor blue = KitPalette::color(KitPalette::accentBlue);
    // The text colour also tints the arrow below, so figures and icon stay alike in both states.
    const QColor text = voted ? KitPalette::color(KitPalette::white) : blue;
    auto* pill = new QPushButton(QString::number(votes), parent);
    pill->setFlat(true);
    if (open) {
        pill->setIcon(MaterialIconFont::icon(MaterialGlyph::arrowUpward, text, 16));
        pill->setIconSize(QSize(16, 16));
    }
    // The background is written with its alpha (HexArgb), since plain name() would drop the 0.1
    // and paint the pale pill solid. The 14px radius is half the minimum height of 28 set below,
    // which rounds the ends; change the two together.
    pill->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;font-size:14px;font-weight:%3;border:none;"
                       "border-radius:14px;padding:4px 12px;}")
            .arg((voted ? blue : KitPalette::withAlpha(KitPalette::accentBlue, 0.1)).name(QColor::HexArgb),
                text.name())
            .arg(voted ? 700 : 400));
    // Just the cursor and the arrow tell a closed pill apart: it stays enabled and still emits
    // clicked().
    pill->setCursor(open ? Qt::PointingHandCursor : Qt::ArrowCursor);
    pill->setMinimumHeight(28);
    return pill;
}

} // namespace zentavo

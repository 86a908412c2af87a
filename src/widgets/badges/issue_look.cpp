#include "widgets/badges/issue_look.h"

#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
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
    const QColor text = voted ? KitPalette::color(KitPalette::white) : blue;
    auto* pill = new QPushButton(parent);
    pill->setFlat(true);
    pill->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border:none;border-radius:14px;}")
            .arg((voted ? blue : KitPalette::withAlpha(KitPalette::accentBlue, 0.1)).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(2);
    if (open)
        row->addWidget(MaterialIconFont::label(MaterialGlyph::arrowUpward, text, 16, pill));
    auto* count = new PlainLabel(QString::number(votes), pill);
    count->setObjectName(QStringLiteral("vote_count"));
    (voted ? KitTextStyle::boldFace(14, text) : KitTextStyle::regular(14, text)).applyTo(count);
    row->addWidget(count);
    pill->setCursor(open ? Qt::PointingHandCursor : Qt::ArrowCursor);
    pill->setMinimumHeight(28);
    return pill;
}

} // namespace zentavo

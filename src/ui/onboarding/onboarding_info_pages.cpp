/*
 * Builds the wizard's pages that inform rather than ask: the introduction, the children's
 * introduction, the testimonials and the product comparison. Each function returns a new page
 * without a parent, which the caller has to take over, and keeps no state between calls. The pages
 * share one column layout that starts with a title and a subtitle. Where a picture may fail to
 * load, the page checks for a null pixmap before laying it out and falls back to a sign, to words
 * or to leaving it out.
 */
#include "ui/onboarding/onboarding_info_pages.h"

#include "foundation/loc_key.h"
#include "ui/onboarding/onboarding_texts.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo::OnboardingInfoPages {

namespace {

const QString pictures = QStringLiteral("assets/images/mobile_onboarding/");
// Not localised: the product's own name heads its column.
const QString productName = QStringLiteral("Zentavo");
constexpr int linePictureSize = 44;
constexpr int signSize = 32;
constexpr int kidsSignSize = 200;
constexpr double comparisonTextSize = 14;

// Installs the layout on the page, so widgets added to the column become the page's children and
// are deleted with it.
QVBoxLayout* infoColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

// One line of the introduction: a white pill with the text in bold blue and its picture.
QWidget* drawLineContainer(int number, bool isRight)
{
    auto* pill = new QWidget;
    // The number makes the name unique, and the style rule below selects by it. Without that
    // selector the white ground and the border would also fall on the label and picture inside the
    // pill.
    pill->setObjectName(QStringLiteral("intro_details_line_%1").arg(number));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#intro_details_line_%1 { background: white; border-radius: 28px; "
                                       "border: 4px solid rgba(255, 255, 255, 128); }")
                            .arg(number));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(20, 6, 8, 6);
    // One key serves both the text lookup and the picture's file name, so the two have to be named
    // alike.
    const QString key = QStringLiteral("intro_details_%1").arg(number);
    auto* text = new PlainLabel(LocKey(QStringLiteral("page_login"), key).text());
    QFont font = baseTheme().font(Theme::TextRole::titleMedium);
    font.setBold(true);
    text->setFont(font);
    KitInk::apply(text, KitPalette::color(KitPalette::accentBlue));
    // Only the sixth line may wrap; the others stay on one line and so set a minimum width for
    // their pills.
    text->setWordWrap(number == 6);
    row->addWidget(text, 1);
    row->addWidget(ImageU::asset(pictures + key + QStringLiteral(".png"),
        ImageOptions { .height = linePictureSize, .width = linePictureSize }));
    // The holder spans the column while the pill takes about five sixths of it. The one-part
    // stretch goes in front of the pill to push it right, or after it to keep it left.
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    if (isRight)
        line->addStretch(1);
    line->addWidget(pill, 5);
    if (!isRight)
        line->addStretch(1);
    return holder;
}

} // namespace

QWidget* introDetailsView()
{
    auto* page = new QWidget;
    QVBoxLayout* column = infoColumn(page);
    column->addWidget(OnboardingTexts::title(OnboardingTexts::text("intro_details_title")));
    column->addWidget(OnboardingTexts::subtitle(OnboardingTexts::text("intro_details_subtitle")));
    // Odd lines sit on the left and even ones on the right, so the six pills zigzag down the page.
    // The numbers also pick the texts and pictures, which count from 1.
    for (int number = 1; number <= 6; ++number)
        column->addWidget(drawLineContainer(number, number % 2 == 0));
    column->addStretch(1);
    return page;
}

QWidget* introKidsView()
{
    auto* page = new QWidget;
    QVBoxLayout* column = infoColumn(page);
    column->addWidget(OnboardingTexts::title(OnboardingTexts::text("intro_kids_title")));
    column->addWidget(OnboardingTexts::subtitle(OnboardingTexts::text("intro_kids_subtitle")));
    QLabel* picture
        = ImageU::asset(pictures + QStringLiteral("intro_kids_web.png"), ImageOptions { .height = 280 });
    // The check comes before the label enters the layout, so the replacement can take over the
    // pointer and a single addWidget below serves both cases.
    if (picture->pixmap().isNull()) {
        // A build without the page's picture shows the family's sign in its place rather than
        // an empty page.
        delete picture;
        picture = MaterialIconFont::label(
            MaterialGlyph::group, KitPalette::color(KitPalette::white), kidsSignSize);
        picture->setObjectName(QStringLiteral("intro_kids_sign"));
    }
    column->addWidget(picture, 1, Qt::AlignCenter);
    return page;
}

// The callback is moved into whichever link is built. Only one of the two branches runs, so it is
// never used after the move; a second link on the page would need its own copy.
QWidget* testimonialsView(std::function<void()> openTestimonials)
{
    auto* page = new QWidget;
    QVBoxLayout* column = infoColumn(page);
    column->addWidget(OnboardingTexts::title(OnboardingTexts::text("testimonials_title")));
    column->addWidget(OnboardingTexts::subtitle(OnboardingTexts::text("testimonials_subtitle")));
    QLabel* picture = ImageU::asset(
        pictures + QStringLiteral("testimonials_web_new.png"), ImageOptions { .height = 260 });
    // A picture this build does not ship would leave an invisible place that opens the
    // browser, and an empty page: without it the page says in words where the families' stories
    // are, and the words open them.
    if (picture->pixmap().isNull()) {
        delete picture;
        QLabel* read = OnboardingTexts::subtitle(OnboardingTexts::text("testimonials_read_online"));
        read->setCursor(Qt::PointingHandCursor);
        // One line: a wrapping label centred by its own width would be cut.
        read->setWordWrap(false);
        // The underline goes on a copy of the label's current font, which keeps the face and size
        // the subtitle style gave it.
        QFont underlined = read->font();
        underlined.setUnderline(true);
        read->setFont(underlined);
        column->addSpacing(24);
        column->addWidget(UIExtension::wrapInkWell(
                              read, std::move(openTestimonials), QStringLiteral("tid_testimonials_link")),
            0, Qt::AlignHCenter);
    } else {
        picture->setCursor(Qt::PointingHandCursor);
        column->addWidget(UIExtension::wrapInkWell(picture, std::move(openTestimonials),
                              QStringLiteral("tid_testimonials_picture")),
            0, Qt::AlignHCenter);
    }
    // The press strips, under their heading, only as far as this build ships them.
    QList<QLabel*> strips;
    // The strips are loaded before any is laid out, because the heading has to come first and
    // depends on whether one was found. With one of the two files present the page gets the
    // heading and that strip; with neither it gets no heading.
    for (const char* logos : { "testimonials_web_new_logos_1.png", "testimonials_web_new_logos_2.png" }) {
        QLabel* strip = ImageU::asset(pictures + QString::fromLatin1(logos), ImageOptions { .height = 40 });
        if (strip->pixmap().isNull())
            delete strip;
        else
            strips.append(strip);
    }
    if (!strips.isEmpty())
        column->addWidget(OnboardingTexts::subtitle(OnboardingTexts::text("futured_in")));
    for (QLabel* strip : strips)
        column->addWidget(strip, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

// Row 0 holds the two column heads, with its first cell left empty above the texts. Each entry of
// the localised list then becomes one row: the text, a plus under the product and a minus under
// the other.
QWidget* compareProductsView()
{
    auto* page = new QWidget;
    QVBoxLayout* column = infoColumn(page);
    column->addWidget(OnboardingTexts::title(OnboardingTexts::text("compare_products_title")));
    column->addWidget(OnboardingTexts::subtitle(OnboardingTexts::text("compare_products_subtitle")));
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("compare_products_table"));
    auto* grid = new QGridLayout(table);
    // Without spacing the plus cells touch, so their tinted grounds and side borders read as one
    // unbroken column under the product's head.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The texts get three fifths of the width and the two sign columns one fifth each, as far as
    // the contents' minimum sizes allow.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    const KitTextStyle white
        = KitTextStyle::regular(comparisonTextSize, KitPalette::color(KitPalette::white));
    // Rounded at the top only, with the same radius of 12 as the bottom corners of the last plus
    // cell; change the two together.
    auto* product = new PillLabel(productName,
        {
            .fill = KitPalette::color(KitPalette::white),
            .ink = KitPalette::color(KitPalette::accentBlue),
            .radius = 12,
            .padding = { 8, 8, 8, 8 },
            .rounded = PaintedGround::Rounded::topOnly,
        });
    product->setAlignment(Qt::AlignCenter);
    KitTextStyle::boldFace(comparisonTextSize).applyTo(product);
    grid->addWidget(product, 0, 1);
    auto* other = new PlainLabel(OnboardingTexts::text("compare_products_table_other"));
    other->setAlignment(Qt::AlignCenter);
    other->setWordWrap(true);
    white.applyTo(other);
    grid->addWidget(other, 0, 2);
    // The number of rows follows the translation's list, so adding a line to the comparison needs
    // no change here.
    const QStringList entries
        = LocKey(QStringLiteral("page_login"), QStringLiteral("compare_products_table_content")).array();
    // Starts at 1 because the heads occupy row 0.
    int row = 1;
    QWidget* lastPlus = nullptr;
    for (const QString& entry : entries) {
        // A pixel more room below the text than around it, where the row has always kept it.
        auto* text = new PillLabel(entry, { .fill = Qt::transparent, .padding = { 8, 8, 8, 9 } });
        text->setWordWrap(true);
        white.applyTo(text);
        grid->addWidget(text, row, 0);
        auto* plus = new QWidget;
        // All the plus cells share this name. That works because each carries its own style sheet,
        // which reaches only the cell and its children.
        plus->setObjectName(QStringLiteral("compare_products_plus"));
        plus->setAttribute(Qt::WA_StyledBackground);
        plus->setStyleSheet(QStringLiteral("#compare_products_plus { background: rgba(255, 255, 255, 38); "
                                           "border-left: 1px solid white; border-right: 1px solid white; }"));
        auto* plusLayout = new QVBoxLayout(plus);
        plusLayout->addWidget(
            ImageU::asset(QStringLiteral("assets/svgs/mobile_onboarding/comparable_plus.svg"),
                ImageOptions { .height = signSize, .width = signSize }),
            0, Qt::AlignCenter);
        grid->addWidget(plus, row, 1);
        // Overwritten on each pass, so after the loop it points at the bottom cell, or is still
        // null when the list was empty.
        lastPlus = plus;
        grid->addWidget(ImageU::asset(QStringLiteral("assets/svgs/mobile_onboarding/comparable_minus.svg"),
                            ImageOptions { .height = signSize, .width = signSize }),
            row, 2, Qt::AlignCenter);
        ++row;
    }
    // The product's column closes with rounded bottom corners, as its head opens.
    if (lastPlus) {
        // Setting a style sheet replaces the earlier one, so the ground and side borders are
        // stated again. The top border is dropped to keep a line from crossing the column above
        // the last cell.
        lastPlus->setStyleSheet(
            QStringLiteral("#compare_products_plus { background: rgba(255, 255, 255, 38); "
                           "border: 1px solid white; border-top: none; "
                           "border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }"));
    }
    column->addWidget(table);
    column->addStretch(1);
    return page;
}

} // namespace zentavo::OnboardingInfoPages

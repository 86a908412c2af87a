/*
 * Builds one of two layouts from a survey, chosen once by the admin flag. The staff layout has the
 * question, a switch and a results widget; the other has the question and a tappable row per
 * answer. The card stores no vote and no switch change: it passes them on as signals, and its
 * owner acts on them.
 */
#include "ui/surveys/survey_card.h"

#include "ui/surveys/survey_results.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/fields/switch_field.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

SurveyCard::SurveyCard(SurveyService& surveys, Survey survey, bool admin, QWidget* parent)
    : QWidget(parent)
    , survey_(std::move(survey))
{
    // The id makes the name differ from survey to survey; the switch below is named the same way.
    setObjectName(QStringLiteral("tid_survey_") + survey_.id());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("survey_card"));
    card->setStyleSheet(
        QStringLiteral("#survey_card{background:white;border:1px solid %1;border-radius:12px;}")
            .arg(KitPalette::color(KitPalette::border).name()));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const QString body = survey_.body();
    if (admin) {
        auto* head = new QHBoxLayout;
        auto* question = new MarkdownText(
            MarkdownText::Params {
                .text = body,
                .style = KitTextStyle::boldFace(
                    16, KitPalette::color(survey_.enabled() ? KitPalette::darkText : KitPalette::mutedGrey)),
            },
            card);
        head->addWidget(question, 1);
        // Only emits: survey_ and the question's colour stay as they were built, so showing the
        // new state takes a new card.
        auto* toggle = new SwitchField(
            SwitchField::Params {
                .value = survey_.enabled(),
                .onChanged = [this](bool on) { Q_EMIT enabledChanged(on); },
            },
            card);
        toggle->setObjectName(QStringLiteral("tid_survey_switch_") + survey_.id());
        head->addWidget(toggle, 0, Qt::AlignTop);
        column->addLayout(head);
        column->addWidget(new SurveyResults(surveys, survey_, false, card));
        // The answer rows below are for voters; a staff card has none and so does not emit
        // voted().
        return;
    }
    column->addWidget(
        new MarkdownText(MarkdownText::Params { .text = body,
                             .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)) },
            card));
    const QStringList options = survey_.options();
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("survey_option_box"));
        // The hover colour is written with its alpha, as #AARRGGBB. The plain name() used for the
        // border would drop the 0.08 and paint the row in solid blue.
        box->setStyleSheet(
            QStringLiteral("#survey_option_box{border:1px solid %1;border-radius:12px;}"
                           "#survey_option_box:hover{background:%2;}")
                .arg(KitPalette::color(KitPalette::border).name(),
                    KitPalette::withAlpha(KitPalette::accentBlue, 0.08).name(QColor::HexArgb)));
        // Has the box repainted when the mouse enters or leaves, which the :hover rule needs to
        // show.
        box->setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        row->addWidget(MaterialIconFont::label(
            MaterialGlyph::radioButtonUnchecked, KitPalette::color(KitPalette::accentBlue), 20, box));
        auto* text = new PlainLabel(options.at(i), box);
        text->setWordWrap(true);
        KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(text);
        row->addWidget(text, 1);
        // Captured by value, so each row keeps its own number. It counts from 0 in the order of
        // options(), and voted() hands it on as it is.
        const int index = int(i);
        // The box is wrapped in the tap area, and it is the wrapper, not the box, that goes into
        // the column.
        auto* tap = new InkWellT(
            box, [this, index] { Q_EMIT voted(index); },
            QStringLiteral("survey_option_") + QString::number(i), card);
        tap->setCursor(Qt::PointingHandCursor);
        column->addWidget(tap);
    }
}

} // namespace zentavo

#include "moc_survey_card.cpp"

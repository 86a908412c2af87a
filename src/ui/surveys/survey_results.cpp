/*
 * Keeps a running tally of one survey and draws it again with each batch of votes. The constructor
 * sets up the frame and its column, then subscribes to the survey's vote stream. The callback
 * stores the new list and calls render(), which empties the column and lays it out afresh. The
 * arithmetic sits in two static functions that touch no widget, so the drawing code only places
 * their figures.
 */
#include "ui/surveys/survey_results.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "services/survey_service.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

QString _loc(const QString& key)
{
    return LocKey(QStringLiteral("surveys"), key).text();
}

// A layout item does not own its widget, so both are deleted. takeAt(0) moves the rest up and
// returns null once the layout is empty, which ends the loop.
void clearResults(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

SurveyResults::SurveyResults(SurveyService& surveys, Survey survey, bool compact, QWidget* parent)
    : QWidget(parent)
    , survey_(std::move(survey))
    , compact_(compact)
{
    setObjectName(QStringLiteral("tid_survey_results_") + survey_.id());
    frame_ = ScreenFrame::filling(this);
    auto* results = new QWidget(frame_);
    column_ = new QVBoxLayout(results);
    column_->setContentsMargins(0, 0, compact ? 8 : 0, 0);
    column_->setSpacing(compact ? 4 : 8);
    frame_->addContent(results);
    // Without an id there are no votes to ask for: the frame shows an empty column at once,
    // nothing is subscribed and votes_ stays unset.
    if (survey_.id().isEmpty()) {
        frame_->showContent();
        return;
    }
    // A guarded pointer instead of `this`: a batch that arrives after the widget is gone is
    // dropped.
    QPointer<SurveyResults> self(this);
    subscription_
        = surveys.getVotesForSurveyStream(survey_.id()).listen([self](const QList<SurveyVote>& votes) {
              if (!self)
                  return;
              // Stored before drawing, because render() reads votes_ without checking that it is
              // set.
              self->votes_ = votes;
              self->render();
          });
}

QList<int> SurveyResults::counts(const QList<SurveyVote>& votes, qsizetype options)
{
    QList<int> result(options, 0);
    for (const SurveyVote& vote : votes) {
        const qint64 index = vote.optionIndex();
        // With 3 options, votes for 0, 2, 2 and 5 give 1, 0, 2: the 5 has no counter to raise.
        if (index >= 0 && index < options)
            ++result[index];
    }
    return result;
}

int SurveyResults::percentage(int count, int total)
{
    if (total == 0)
        return 0;
    // 1 of 8 is 12.5 and gives 13. Shares are rounded one by one, so three options with one vote
    // each show 33 and add up to 99.
    return int(std::round(double(count) * 100.0 / double(total)));
}

void SurveyResults::render()
{
    clearResults(column_);
    frame_->showContent();
    const QStringList options = survey_.options();
    // The divisor is the number of votes received, not the sum of the counters, so votes for
    // options that no longer exist lower the shares shown.
    const int total = int(votes_->size());
    const QList<int> counted = counts(*votes_, options.size());
    auto* totals = new PlainLabel(
        LocKey(QStringLiteral("surveys"), QStringLiteral("total_votes")).countText(total), this);
    totals->setObjectName(QStringLiteral("tid_survey_total"));
    totals->setAlignment(Qt::AlignRight);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(totals);
    column_->addWidget(totals);
    // The total is already in place by now, so a survey whose text gives no options still shows
    // how many answered.
    if (options.isEmpty()) {
        auto* none = new PlainLabel(_loc(QStringLiteral("survey_options_not_found")), this);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(none);
        column_->addWidget(none);
        return;
    }
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("survey_result_line"));
        if (!compact_)
            line->setStyleSheet(QStringLiteral("#survey_result_line{border:1px solid %1;border-radius:12px;}")
                                    .arg(KitPalette::color(KitPalette::border).name()));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(compact_ ? 0 : 12, compact_ ? 0 : 8, compact_ ? 0 : 12, compact_ ? 0 : 8);
        row->setSpacing(8);
        auto* option = new PlainLabel(options.at(i), line);
        option->setWordWrap(true);
        KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(option);
        row->addWidget(option, 1);
        // The percentage is injected first and the count second.
        const QString share
            = StringExtensions::inject(StringExtensions::inject(_loc(QStringLiteral("votes_percentage")),
                                           QString::number(percentage(counted.at(i), total))),
                QString::number(counted.at(i)));
        auto* figures = new PlainLabel(share, line);
        figures->setObjectName(QStringLiteral("tid_survey_share_") + QString::number(i));
        KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(figures);
        row->addWidget(figures);
        column_->addWidget(line);
    }
}

} // namespace zentavo

#include "moc_survey_results.cpp"

/*
 * Builds a card for one test's result and opens or closes its list of steps on a click. The
 * constructor lays out the fixed row; the step widgets are made on the first opening and from then
 * on merely hidden or shown. Mouse release and the constructor both go through toggle(), which
 * flips the state and emits expandedChanged, so an owner that rebuilds the line can remember it.
 */
#include "ui/automation/test_suite_result_widget_custom.h"

#include "ui/automation/test_report_look.h"
#include "ui/automation/test_report_step_widget_custom.h"
#include "widgets/layout/divider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zentavo {

TestSuiteResultWidgetCustom::TestSuiteResultWidgetCustom(
    TestSuiteResult result, bool expanded, QWidget* parent)
    : QWidget(parent)
    , result_(std::move(result))
{
    setObjectName(QStringLiteral("tid_suite_result_") + result_.name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // toggle() looks the card up again by this object name, so the two strings have to stay the
    // same.
    QFrame* card = TestReportLook::card(QStringLiteral("suite_result_card"), this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(TestReportLook::statusIcon(result_.passed(), 28, card));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new PlainLabel(
        result_.name + QStringLiteral(" (") + QString::number(result_.version) + QLatin1Char(')'), card);
    name->setObjectName(QStringLiteral("tid_suite_result_name"));
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(name);
    titles->addWidget(name);
    if (result_.suiteName && !result_.suiteName->isEmpty()) {
        auto* suite = new PlainLabel(*result_.suiteName, card);
        suite->setObjectName(QStringLiteral("tid_suite_result_suite"));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText, 0.5)).applyTo(suite);
        titles->addWidget(suite);
    }
    row->addLayout(titles, 1);
    auto* passed = new PlainLabel(QStringLiteral("+") + QString::number(result_.passedSteps), card);
    passed->setObjectName(QStringLiteral("tid_suite_result_passed"));
    KitTextStyle::boldFace(16, TestReportLook::passed()).applyTo(passed);
    // The figures keep a width of their own, so that the lines' bars stand one under the other.
    const int figureWidth = passed->fontMetrics().horizontalAdvance(QStringLiteral("+000"));
    passed->setMinimumWidth(figureWidth);
    passed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(passed);
    auto* bar = new PlainLabel(QStringLiteral(" | "), card);
    bar->setFont(TestReportLook::monospace(16));
    row->addWidget(bar);
    // The difference is zero or negative and so brings its own minus sign: 3 passed of 4 gives
    // "-1", and a full pass gives "0".
    auto* failed = new PlainLabel(QString::number(result_.passedSteps - result_.numberOfSteps), card);
    failed->setObjectName(QStringLiteral("tid_suite_result_failed"));
    KitTextStyle::boldFace(16, TestReportLook::failed()).applyTo(failed);
    failed->setMinimumWidth(figureWidth);
    failed->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(failed);
    column->addLayout(row);
    if (isExpandable())
        setCursor(Qt::PointingHandCursor);
    if (expanded && isExpandable()) {
        // Goes through toggle() rather than setting the flag, because that also builds the step
        // widgets. expanded_ is still false here, so one call opens the line.
        toggle();
    }
}

// A test without steps is left as it is and emits nothing, so callers need not check first.
void TestSuiteResultWidgetCustom::toggle()
{
    if (!isExpandable())
        return;
    expanded_ = !expanded_;
    // Step widgets are costly for a long list of results, so a line that is not opened has none.
    // Once built they are kept, as result_ does not change.
    if (!steps_) {
        QWidget* card = findChild<QFrame*>(QStringLiteral("suite_result_card"));
        steps_ = new QWidget(card);
        steps_->setObjectName(QStringLiteral("tid_suite_result_steps"));
        auto* list = new QVBoxLayout(steps_);
        list->setContentsMargins(0, 4, 0, 0);
        list->setSpacing(0);
        for (const TestReportStep& step : result_.steps) {
            list->addWidget(new Divider(steps_));
            list->addWidget(new TestReportStepWidgetCustom(step, steps_));
        }
        // The cast holds because the constructor gives the card a QVBoxLayout; another kind of
        // layout there would make it undefined behaviour.
        static_cast<QVBoxLayout*>(card->layout())->addWidget(steps_);
    }
    // Needed on the first opening too: a child added to a parent that is already visible stays
    // hidden until it is shown.
    steps_->setVisible(expanded_);
    Q_EMIT expandedChanged(expanded_);
}

// An ignored press goes on to the parent widget, which is what happens for other buttons and for a
// test without steps.
void TestSuiteResultWidgetCustom::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here.
    event->setAccepted(event->button() == Qt::LeftButton && isExpandable());
}

// The position is checked so that a press dragged off the card and released elsewhere changes
// nothing.
void TestSuiteResultWidgetCustom::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

} // namespace zentavo

#include "moc_test_suite_result_widget_custom.cpp"

/*
 * Lays out a finished run as one scrolling page, built once in the constructor from the report the
 * page owns. TestReportPageFrame supplies the bar and the list; the page then adds the header, a
 * card for each step and an entry for each picture, in that order. The header has two forms,
 * chosen by whether the run ended with an exception. The controller is needed only for the button
 * that runs the test again, and is held weakly, so the page can outlive it.
 */
#include "ui/automation/test_report_page_custom.h"

#include "ui/automation/test_controller_custom.h"
#include "ui/automation/test_report_look.h"
#include "ui/automation/test_report_page_frame.h"
#include "ui/automation/test_report_step_widget_custom.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/divider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// A row of the name card: the label, and the value in the monospace face.
QWidget* reportRow(const QString& label, const QString& value, const QString& id, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* name = new PlainLabel(label, row);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    layout->addWidget(name);
    auto* text = new PlainLabel(value, row);
    // Only the value carries the id, so looking the id up gives the bare value without its label.
    text->setObjectName(id);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFont(TestReportLook::monospace(14));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch hands the value all the width the label leaves, which is what lets its right
    // alignment reach the card's edge.
    layout->addWidget(text, 1);
    return row;
}

} // namespace

TestReportPageCustom::TestReportPageCustom(
    TestReport report, TestControllerCustom* controller, QWidget* parent)
    : QWidget(parent)
    , report_(std::move(report))
    , controller_(controller)
{
    setObjectName(QStringLiteral("TestReportPageCustom"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new TestReportPageFrame(QStringLiteral("Test Results"), nullptr, this);
    layout->addWidget(frame);
    // Decided once, while the page is being built: without a controller, a current test or steps,
    // runAgain_ stays null and the bar gets no button. The tests run from left to right, so each
    // pointer is checked before it is followed.
    if (controller_ && controller_->currentTest() && !controller_->currentTest()->steps.isEmpty()) {
        // The handler captures this weak pointer and not the page, so a press after the controller
        // has gone does nothing and no member of the page is touched.
        QPointer<TestControllerCustom> runner = controller_;
        runAgain_ = new ZtIconButton(ZtIconButton::Params {
            .icon
            = MaterialIconFont::icon(MaterialGlyph::refresh, KitPalette::color(KitPalette::darkText), 24),
            .onPressed =
                [runner] {
                    // The test is looked up when the button is pressed. If the controller has
                    // moved on to another test since the page was built, that other test is the
                    // one that runs, not the one reported here.
                    if (runner && runner->currentTest())
                        runner->execute(*runner->currentTest(), true);
                },
            .tooltip = QStringLiteral("RUN TEST AGAIN"),
            .id = QStringLiteral("tid_report_run_again"),
        });
        frame->addAction(runAgain_);
    }
    frame->addEntry(header());
    // The frame was made without a body, so list() is set here and can be the card's parent from
    // the start. The cards follow the order in which the steps started.
    for (const TestReportStep& step : report_.steps) {
        QFrame* card = TestReportLook::card(QStringLiteral("report_step_card"), frame->list());
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new TestReportStepWidgetCustom(step, card));
        frame->addEntry(card);
    }
    for (const TestReportImage& image : report_.images) {
        // Made without a parent; addEntry() below puts it under the frame's list, which then owns
        // it.
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("tid_report_image"));
        auto* column = new QVBoxLayout(entry);
        auto* caption = new PlainLabel(image.id, entry);
        caption->setAlignment(Qt::AlignCenter);
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(caption);
        column->addWidget(caption);
        auto* picture = new QLabel(entry);
        picture->setAlignment(Qt::AlignCenter);
        // Bytes that are not a readable PNG give a null image of width 0. It passes the width
        // check below unscaled, and the entry shows its caption over an empty picture.
        const QImage decoded = QImage::fromData(image.png, "PNG");
        // Pictures are only ever shrunk, with their proportions kept: 1600 by 900 becomes 800 by
        // 450, while one 640 wide stays as it is.
        picture->setPixmap(QPixmap::fromImage(
            decoded.width() > 800 ? decoded.scaledToWidth(800, Qt::SmoothTransformation) : decoded));
        column->addWidget(picture);
        frame->addEntry(entry);
    }
}

// Returns a widget without a parent, which the constructor hands to the frame. After an exception
// it returns early with the warning and the text alone, so the circle and the name card appear
// only for runs that ended without one.
QWidget* TestReportPageCustom::header()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("tid_report_header"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (report_.runtimeException) {
        column->addWidget(MaterialIconFont::label(
                              MaterialGlyph::warning, KitPalette::color(KitPalette::orange), 64, header),
            0, Qt::AlignHCenter);
        // The end index is inclusive, so 0 to 4 keeps the first five lines; the rest of a longer
        // text is left out of the page but stays in report().
        auto* text = new PlainLabel(report_.runtimeException->section(QLatin1Char('\n'), 0, 4), header);
        text->setObjectName(QStringLiteral("tid_report_exception"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setAlignment(Qt::AlignCenter);
        KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
        column->addWidget(text);
        column->addWidget(new Divider(header));
        return header;
    }
    const int passed = report_.passedSteps();
    const int total = static_cast<int>(report_.steps.size());
    column->addWidget(
        TestReportLook::resultCircle(report_.success(), passed, total, header), 0, Qt::AlignHCenter);
    QFrame* card = TestReportLook::card(QStringLiteral("report_name_card"), header);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 8, 16, 8);
    // The fallback stands in for an absent name only; a name that is present but empty is shown
    // empty.
    rows->addWidget(
        reportRow(QStringLiteral("Test Name"), report_.name.value_or(QStringLiteral("<Unnamed Test>")),
            QStringLiteral("tid_report_test_name"), card));
    // An absent suite and an empty one are treated alike. The divider is added together with the
    // row, so leaving the suite out does not put two dividers side by side.
    if (report_.suiteName && !report_.suiteName->isEmpty()) {
        rows->addWidget(new Divider(card));
        rows->addWidget(reportRow(
            QStringLiteral("Suite Name"), *report_.suiteName, QStringLiteral("tid_report_suite_name"), card));
    }
    rows->addWidget(new Divider(card));
    rows->addWidget(reportRow(QStringLiteral("Version"), QString::number(report_.version),
        QStringLiteral("tid_report_version"), card));
    column->addWidget(card);
    return header;
}

} // namespace zentavo

#include "moc_test_report_page_custom.cpp"

/*
 * Builds a thin strip whose bar and visibility follow two signals of the controller.
 * runningChanged shows or hides the strip and makes the bar indeterminate; progressChanged then
 * gives it a real range, so the bar looks busy until the first progress arrives.
 */
#include "ui/automation/test_runner_progress.h"

#include "ui/automation/test_controller_custom.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace zentavo {

TestRunnerProgress::TestRunnerProgress(TestControllerCustom& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(&controller)
{
    setObjectName(QStringLiteral("tid_runner_progress"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 0)
        ->setEdgeLine(KitPalette::color(KitPalette::border), Qt::TopEdge);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 2, 4, 2);
    row->setSpacing(8);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:3px;}"
                                       "QProgressBar::chunk{background:%2;border-radius:3px;}")
                            .arg(KitPalette::color(KitPalette::lightBorder).name(),
                                KitPalette::color(KitPalette::accentBlue).name()));
    row->addWidget(bar_, 1);
    // The button's callback holds the runner weakly, as the strip does not own the controller and
    // may outlive it.
    QPointer<TestControllerCustom> runner = controller_;
    row->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon
        = MaterialIconFont::icon(MaterialGlyph::stopCircle, KitPalette::color(KitPalette::errorRed), 20),
        .onPressed =
            [runner] {
                if (runner)
                    runner->cancel();
            },
        .tooltip = QStringLiteral("Cancel the run"),
        .iconSize = 20,
        .id = QStringLiteral("tid_runner_cancel"),
    }));
    connect(&controller, &TestControllerCustom::runningChanged, this, [this](bool running) {
        // QProgressBar takes a range of 0 to 0 as busy, so the figures of the last run do not show
        // at the start of a new one.
        bar_->setRange(0, 0);
        setVisible(running);
    });
    connect(&controller, &TestControllerCustom::progressChanged, this, [this](int done, int total) {
        // The upper bound stays at 1 or more, since a total of 0 would turn the bar back to busy.
        bar_->setRange(0, std::max(1, total));
        bar_->setValue(done);
    });
    // A strip made in the middle of a run has missed runningChanged, so the first state is asked
    // for.
    setVisible(controller.isRunning());
}

} // namespace zentavo

#include "moc_test_runner_progress.cpp"

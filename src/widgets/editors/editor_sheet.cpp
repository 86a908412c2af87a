/*
 * Frames an editor's content with a title row, a scrolling middle and a footer of two buttons, and
 * turns the result of confirming into either closing or an error toast. A press on the confirming
 * button goes through runConfirm(), which awaits the editor's action and then calls confirmed() if
 * the sheet still exists. Cancel and the close icon go straight to BlurredPopup::close() and do
 * not touch the action.
 */
#include "widgets/editors/editor_sheet.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString editorSheetGlobalPage = QStringLiteral("global");

QWidget* sheetTitleRow(const QString& title, const QString& closeId, QWidget* sheet)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new PlainLabel(title);
    label->setFont(Theme::boldFont(24));
    KitInk::apply(label, KitPalette::color(KitPalette::darkText));
    // One line: a wrapping label would make the sheet's height follow its width.
    layout->addWidget(label, 1);
    auto* close = new QToolButton;
    close->setObjectName(closeId);
    close->setAutoRaise(true);
    close->setIcon(MaterialIconFont::icon(MaterialGlyph::close, QColor::fromRgba(KitPalette::darkText), 24));
    close->setIconSize(QSize(24, 24));
    close->setFixedSize(38, 38);
    close->setCursor(Qt::PointingHandCursor);
    // The sheet is also the connection's context object, so the connection ends with the sheet and
    // the lambda cannot run on a destroyed one.
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] { BlurredPopup::close(sheet); });
    layout->addWidget(close, 0, Qt::AlignTop);
    return row;
}

QFrame* sheetDivider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(QColor::fromRgb(KitPalette::border).name()));
    return line;
}

// A free coroutine taking its arguments by value: they live in its own frame across the wait,
// whereas the captures of a lambda coroutine would go away with the lambda.
QCoro::Task<Outcome<void>> runConfirm(QPointer<EditorSheet> sheet, AsyncAction action)
{
    QCoro::Task<Outcome<void>> running = runAsyncAction(std::move(action));
    const Outcome<void> outcome = co_await std::move(running);
    // The sheet can be closed while the action is running, which makes the QPointer null. The
    // outcome still goes back to the button that started the action.
    if (sheet)
        sheet->confirmed(outcome);
    co_return outcome;
}

} // namespace

EditorSheet::EditorSheet(Params params, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , content_(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* scrolled = new QWidget;
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(params.sideInset, 0, params.sideInset, 0);
    scrolledLayout->setSpacing(0);

    // A scrolling title stands in scrolledLayout, which already has the side inset. A fixed one
    // goes into the outer layout, which has no margins, so the title row gets the inset itself and
    // the divider below it runs from edge to edge.
    QVBoxLayout* titleLayout = params.titleScrolls ? scrolledLayout : layout;
    QWidget* title = sheetTitleRow(params.title, params.closeId, this);
    title_ = title;
    if (!params.titleScrolls)
        title->setContentsMargins(params.sideInset, 0, params.sideInset, 0);
    titleLayout->addWidget(title);
    titleLayout->addSpacing(12);
    titleLayout->addWidget(sheetDivider());
    scrolledLayout->addWidget(content);
    // Takes up the spare height when the content is shorter than the viewport, keeping the content
    // at the top.
    scrolledLayout->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(scrolled);
    // The scrolled widget follows the viewport's width, so the content gets a resize event when
    // the sheet's width changes and can lay its cells out anew.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin handle without arrows, as the rest of the sheet.
    KitScrollStyle::apply(scroll, Qt::white, KitScrollStyle::lightHandle());
    layout->addWidget(scroll, 1);

    auto* footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    const int pad = params.footerPadding;
    footerLayout->setContentsMargins(pad, pad, pad, pad);
    footerLayout->setSpacing(8);
    cancel_ = new ProgressButton({
        .id = editorSheetGlobalPage + QStringLiteral("::cancel"),
        .onPressed = [this] { BlurredPopup::close(this); },
        .styles = ButtonStyles::SECONDARY(),
        .text = LocKey(editorSheetGlobalPage, QStringLiteral("cancel")).text(),
    });
    // The id and the text come from the same key: "save" gives the id "global::save" and the text
    // of "save" on the "global" page. Each press passes a copy of the action, so confirming can be
    // repeated after a failure.
    confirm_ = new ProgressButton({
        .id = editorSheetGlobalPage + QStringLiteral("::") + params.confirmKey,
        .onPressedAsync = [self = QPointer<EditorSheet>(this),
                              action = params.onConfirm] { return runConfirm(self, action); },
        .styles = ButtonStyles::PRIMARY(),
        .text = LocKey(editorSheetGlobalPage, params.confirmKey).text(),
    });
    footerLayout->addWidget(cancel_, 1);
    footerLayout->addWidget(confirm_, 1);
    layout->addWidget(footer);
    footer_ = footer;
}

// Adds the parts up by hand because a QScrollArea limits its own size hint and would hide the full
// height of the content. A title of 38, content of 500 and a footer of 98 give 38 + 13 + 500 + 98
// = 649.
QSize EditorSheet::sizeHint() const
{
    // The title row and its divider (12 px and 1 px) above the content, the footer below.
    const int height
        = title_->sizeHint().height() + 13 + content_->sizeHint().height() + footer_->sizeHint().height();
    return QSize(DialogMetrics::maxDialogWidth, height);
}

void EditorSheet::confirmed(const Outcome<void>& outcome)
{
    if (outcome.ok()) {
        BlurredPopup::close(this);
        return;
    }
    ToastPresenter::showTopStyledToast({ .text = outcome.error().message(), .type = ToastType::ERROR });
}

} // namespace zentavo

#include "moc_editor_sheet.cpp"

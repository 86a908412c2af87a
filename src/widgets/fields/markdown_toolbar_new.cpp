/*
 * Turns taps on its buttons into edits of the text in a controller shared with the owner. Bold,
 * italic and a link over a selection put markers around the selected text, while a link without a
 * selection first asks for an address in a sheet. Both routes call focusHook, compute the new text
 * and selection with MarkdownWrap::wrap, and write them back through apply.
 */
#include "widgets/fields/markdown_toolbar_new.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/dialog_body.h"
#include "widgets/fields/markdown_modal_input_url.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/snack_bar_service.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/theme/awesome_icons.h"
#include "widgets/theme/kit_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>

namespace zentavo {

namespace markdown_toolbar_detail {
LocKey toolbarText(const char* key)
{
    return LocKey(QStringLiteral("markdown_toolbar"), QString::fromLatin1(key));
}

const QString emptyAddressMessage = QStringLiteral("Please input url");
constexpr qint64 emptyAddressMs = 700;
} // namespace markdown_toolbar_detail

using namespace markdown_toolbar_detail;

MarkdownToolbarNew::MarkdownToolbarNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , controller_(params_.internalController)
{
    setObjectName(QStringLiteral("zmarkdowntoolbar"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 10, 0);
    row->setSpacing(2);
    bold_ = makeButton("toolbar_bold_action", AwesomeIcons::Bold, [this] { bold(); });
    italic_ = makeButton("toolbar_italic_action", AwesomeIcons::Italic, [this] { italic(); });
    link_ = makeButton("toolbar_link_action", AwesomeIcons::Link, [this] { link(); });
    row->addWidget(bold_);
    row->addWidget(italic_);
    row->addWidget(link_);
    row->addStretch(1);
    done_ = new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("markdown_toolbar::done"),
            .onPressed =
                [this] {
                    if (params_.onDone)
                        params_.onDone();
                },
            .styles = ButtonStyles::PRIMARY(),
            .text = toolbarText("done").text(),
            .height = 28,
            .width = 70,
        },
        this);
    row->addWidget(done_, 0, Qt::AlignVCenter);
}

// The key has two uses: it ends the button's object name and it looks up the tooltip text, so
// renaming one changes both.
QToolButton* MarkdownToolbarNew::makeButton(const char* key, char16_t glyph, std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("markdown_toolbar::") + QString::fromLatin1(key));
    button->setToolTip(toolbarText(key).text());
    button->setIcon(AwesomeIcons::icon(static_cast<AwesomeIcons::Glyph>(glyph), KitPalette::label(), 16));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(32, 32);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Without this a click could take the focus away from the editor, whose text and selection the
    // action is about to change.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, std::move(action));
    return button;
}

bool MarkdownToolbarNew::hasSelection() const
{
    // A valid range with equal ends is only a cursor: 5 to 5 counts as no selection, 5 to 8 does.
    return controller_ && controller_->hasValidSelection()
        && controller_->selectionStart() != controller_->selectionEnd();
}

void MarkdownToolbarNew::bold()
{
    wrapSelection(boldMarker, boldMarker);
}

void MarkdownToolbarNew::italic()
{
    wrapSelection(italicMarker, italicMarker);
}

void MarkdownToolbarNew::link()
{
    // The selected text lands right after the prefix, in the place of the address. It is used as
    // it stands, without passing through withScheme.
    if (hasSelection()) {
        wrapSelection(MarkdownModalInputUrl::prefix, linkEnd);
        return;
    }
    // While a sheet is still open, a further tap on the button does nothing.
    if (!controller_ || sheet_)
        return;
    // The cursor is remembered as it is now, because the link is inserted at these positions when
    // the sheet is submitted.
    const int start = controller_->selectionStart();
    const int end = controller_->selectionEnd();
    // The toolbar may be destroyed while the sheet is open. The guarded pointer then turns the
    // submission into a no-op.
    QPointer<MarkdownToolbarNew> self(this);
    auto* sheet = new MarkdownModalInputUrl(start, end, [self, start, end](const QString& address) {
        if (self)
            self->submitAddress(address, start, end);
    });
    sheet_ = sheet;
    // The sheet of the desktop: a dialog box that a tap outside or Escape closes with nothing.
    WidgetExtension::openPopup(this, new DialogBody(sheet, QMargins(0, 16, 0, 0), this),
        BlurredPopup::Options { .barrierDismissible = true });
}

QString MarkdownToolbarNew::withScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("https?://\\S"));
    return address.contains(scheme) ? address : QStringLiteral("http://") + address;
}

void MarkdownToolbarNew::submitAddress(const QString& address, int selectionStart, int selectionEnd)
{
    if (!controller_)
        return;
    // An empty address leaves the text untouched and only shows a message, on the given service's
    // host if it has one and otherwise on the host found from this toolbar.
    if (address.isEmpty()) {
        OverlayHost* host = params_.snackBars && params_.snackBars->messengerHost()
            ? params_.snackBars->messengerHost()
            : OverlayHost::of(this);
        SnackBarService::showSnackBar(host,
            SnackBarService::SnackBar {
                .text = emptyAddressMessage,
                .background = KitPalette::color(KitPalette::errorRed, 0.8),
                .foreground = KitPalette::color(KitPalette::white),
                .durationMs = emptyAddressMs,
            });
        return;
    }
    // The hook runs before the text changes. In MarkdownFormFieldNew it opens the editor, so the
    // change is not also rendered in the preview.
    if (params_.focusHook)
        params_.focusHook(true);
    const QString inserted = MarkdownModalInputUrl::prefix + withScheme(address) + linkEnd;
    // The finished link is passed whole as the left part with nothing on the right, so the
    // insertion shares the code that wraps a selection.
    apply(MarkdownWrap::wrap(
        MarkdownWrap::Edit { controller_->text(), selectionStart, selectionEnd }, inserted, {}));
}

void MarkdownToolbarNew::wrapSelection(const QString& left, const QString& right)
{
    if (!controller_)
        return;
    if (params_.focusHook)
        params_.focusHook(true);
    apply(MarkdownWrap::wrap(MarkdownWrap::Edit { controller_->text(), controller_->selectionStart(),
                                 controller_->selectionEnd() },
        left, right));
}

void MarkdownToolbarNew::apply(const MarkdownWrap::Edit& edit)
{
    // There is no null check here: both callers return early without a controller, and a new
    // caller must do the same.
    controller_->setValue(edit.text, edit.selectionStart, edit.selectionEnd);
}

void MarkdownToolbarNew::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top edge lies 1 pixel above the widget, so the side lines start at the very top and meet
    // those of the editor frame.
    const QRectF box = QRectF(rect()).adjusted(0.75, -1, -0.75, -0.75);
    const double radius = 12;
    QPainterPath outline;
    outline.moveTo(box.topLeft());
    outline.lineTo(box.left(), box.bottom() - radius);
    outline.quadTo(box.bottomLeft(), QPointF(box.left() + radius, box.bottom()));
    outline.lineTo(box.right() - radius, box.bottom());
    outline.quadTo(box.bottomRight(), QPointF(box.right(), box.bottom() - radius));
    outline.lineTo(box.topRight());
    // Only the fill is closed. The stroked outline stays open at the top, so no line separates the
    // toolbar from the editor above it.
    QPainterPath fill = outline;
    fill.closeSubpath();
    painter.fillPath(fill, params_.color.value_or(KitPalette::color(KitPalette::white)));
    painter.setPen(QPen(KitPalette::color(KitPalette::softOutline), 1.5));
    painter.drawPath(outline);
}

} // namespace zentavo

#include "moc_markdown_toolbar_new.cpp"

/*
 * Decorates a widget and hands back the widget to place. Some functions return a new wrapper
 * around the element, others change the element itself, and with the flag off the element comes
 * back as it was. Calls can therefore be nested, but the caller has to go on with the returned
 * widget, not with the one passed in.
 */
#include "widgets/layout/ui_extension.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/images/diagonal_cross_painter.h"
#include "widgets/images/grey_scale_effect.h"
#include "widgets/layout/gradient_background.h"
#include "widgets/layout/tap_blocker.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/translate_on_hover.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace zentavo::UIExtension {

namespace {
// The box has no parent yet; it belongs to the caller until it is put in a layout or given a
// parent.
QWidget* holder(QWidget* element, const QMargins& margins)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(element);
    return box;
}

// Paints the diagonal stroke under its element.
class CrossedBox : public QWidget {
public:
    CrossedBox(QWidget* element, const QColor& colour)
        : painter_(colour)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(element);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget paints before its children, which is what puts the stroke behind the element.
        QPainter p(this);
        painter_.paint(p, size());
    }

private:
    DiagonalCrossPainter painter_;
};
const QString& simpleTooltipOpening()
{
    // wrapSimpleTooltip() starts its tooltips with this text and isSimpleTooltip() knows them by
    // it, so both have to use the same string.
    static const QString opening = QStringLiteral("<div style='max-width: 260px'>");
    return opening;
}
} // namespace

QMargins paddingOf(const PaddingArgs& a)
{
    if (a.padding)
        return *a.padding;
    // With all 8, horizontal 16 and left 4, the left side is 4 and the right side 8, since `all`
    // comes before the axis value.
    const auto side = [](std::optional<int> own, std::optional<int> all, std::optional<int> axis) {
        return own.value_or(all.value_or(axis.value_or(0)));
    };
    return QMargins(side(a.left, a.all, a.horizontal), side(a.top, a.all, a.vertical),
        side(a.right, a.all, a.horizontal), side(a.bottom, a.all, a.vertical));
}

QWidget* addPadding(QWidget* element, const PaddingArgs& args, bool wrap)
{
    return wrap ? holder(element, paddingOf(args)) : element;
}

QSize sizedBoxOf(std::optional<int> width, std::optional<int> height, std::optional<int> size)
{
    // Width 40 with size 24 gives 40 by 24; width 40 alone gives 40 by -1.
    return QSize(width.value_or(size.value_or(-1)), height.value_or(size.value_or(-1)));
}

QWidget* wrapSizedBox(
    QWidget* element, std::optional<int> width, std::optional<int> height, std::optional<int> size, bool wrap)
{
    if (!wrap)
        return element;
    QWidget* box = holder(element, QMargins());
    const QSize s = sizedBoxOf(width, height, size);
    // A side of 0 is a real size and gets fixed; a negative one leaves the side to the layout.
    if (s.width() >= 0)
        box->setFixedWidth(s.width());
    if (s.height() >= 0)
        box->setFixedHeight(s.height());
    return box;
}

QWidget* wrapBlockedTap(QWidget* element, std::function<void()> action, bool flag)
{
    return flag ? new TapBlocker(element, std::move(action)) : element;
}

QWidget* wrapInterceptTap(QWidget* element, std::function<void()> action, bool flag)
{
    return wrapBlockedTap(element, std::move(action), flag);
}

QWidget* makeItGrey(QWidget* element, bool flag)
{
    // A widget has one graphics effect at a time, so this replaces an effect the element already
    // had.
    if (flag)
        element->setGraphicsEffect(new GreyScaleEffect(element));
    return element;
}

QWidget* wrapCrossed(QWidget* element, const QColor& colour, bool flag)
{
    return flag ? new CrossedBox(element, colour) : element;
}

QWidget* wrapInkWell(
    QWidget* element, std::function<void()> onTap, const std::optional<QString>& id, bool wrap)
{
    return wrap ? new InkWellT(element, std::move(onTap), id) : element;
}

QWidget* wrapInkWell(QWidget* element, std::function<void()> onTap, const InkWellOptions& options)
{
    // Without the wrap, the radius, hover colour and id have no effect.
    if (!options.wrap)
        return element;
    auto* well = new InkWellT(element, std::move(onTap), options.id);
    well->setBorderRadius(options.borderRadius);
    well->setHoverColor(options.hoverColor);
    return well;
}

QWidget* highlightOnHover(QWidget* element, bool flag, std::optional<QColor> colour, double radius)
{
    return flag ? new TranslateOnHover(element, colour, radius) : element;
}

bool tooltipIsMarkdown(const QString& message)
{
    return MarkdownText::isMarkdown(message);
}

QWidget* wrapSimpleTooltip(QWidget* element, const std::optional<QString>& message, bool wrap)
{
    if (!wrap)
        return element;
    const QString text = message.value_or(QString());
    // Plain text is escaped because it goes into an HTML block, where a less-than sign in the
    // message would be read as the start of a tag.
    const QString shown
        = message && !tooltipIsMarkdown(text) ? text.toHtmlEscaped() : MarkdownText::renderMarkdown(text);
    element->setToolTip(simpleTooltipOpening() + shown + QStringLiteral("</div>"));
    return element;
}

bool isSimpleTooltip(const QString& tooltip)
{
    return tooltip.startsWith(simpleTooltipOpening());
}

QWidget* wrapGradientNew(QWidget* element, bool wrap)
{
    if (!wrap)
        return element;
    return new GradientBackground(element);
}

} // namespace zentavo::UIExtension

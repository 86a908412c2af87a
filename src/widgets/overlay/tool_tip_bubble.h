#pragma once

#include "foundation/clock_source.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextDocument;

namespace zentavo {

// The program's tooltips: a bubble the kit draws in its window's top layer, below and beside
// the point it explains and always inside the window. (Qt's own tooltip is a window of its own
// that takes its look from the style sheets of the widget it explains: a widget whose sheet
// clears its background drew an empty black box, and a tooltip near the window's edge was cut by
// the screen.) One bubble per window; it goes when the pointer leaves its widget, on a press, a
// key or the wheel anywhere in the window, when its widget goes, and after its time.
class ToolTipBubble : public QWidget {
    Q_OBJECT

public:
    // The widest a bubble's text runs before it wraps.
    static constexpr int maxTextWidth = 260;

    // Shows `text` for `target` near `globalPos` for `durationMs` (0 or less: the time Qt gives
    // a tooltip of that length). A text made by UIExtension::wrapSimpleTooltip is rich text,
    // anything else plain. Nothing is shown for an empty text or a widget outside any window.
    static ToolTipBubble* show(
        QWidget* target, const QPoint& globalPos, const QString& text, int durationMs = -1);
    // The bubble shown in the window `widget` lies in, or nullptr.
    static ToolTipBubble* shownIn(const QWidget* widget);
    // Hides the bubble of the window `widget` lies in.
    static void hideIn(const QWidget* widget);

    QString text() const { return text_; }
    QWidget* target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ToolTipBubble(QWidget* window);
    void present(QWidget* target, const QPoint& globalPos, const QString& text, int durationMs);
    void dismiss();
    void layOutText();

    QString text_;
    QPointer<QWidget> target_;
    QMetaObject::Connection targetGone_;
    QTextDocument* document_;
    TimerHandle timer_;
};

} // namespace zentavo

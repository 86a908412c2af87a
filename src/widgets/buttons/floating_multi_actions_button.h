#pragma once

#include "widgets/theme/kit_animation.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class QToolButton;

namespace zentavo {

class InkWellT;

// One action of the floating button.
struct ActionData {
    QString id {};
    QIcon icon {};
    QString label {};
    QColor background = QColor::fromRgba(0xFFE5E7EB);
    QColor foreground = QColor::fromRgba(0xFF1F2A37);
    std::function<void()> onTap {};
};

// The round action button at the bottom right of a page, filling its parent. One action: a
// single pink button for it. Two or more: a pink open button that shows, over a dark backdrop,
// a column of labelled actions sliding up; tapping the backdrop or Escape closes the list, tapping an
// action closes it at once (what the action opens shows nothing of the list) and then runs only
// that action. The companion sits at the bottom left.
class FloatingMultiActionsButton : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 animationMs = 250;
    // The strip its buttons (and the companion) take at the bottom of its area: a page that
    // keeps its own controls above it has none of them covered.
    static constexpr int reservedHeight = 72;

    FloatingMultiActionsButton(
        QList<ActionData> actions, QWidget* companion = nullptr, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    // The animation value: 0 closed, 1 open.
    double progress() const { return progress_; }
    void toggle();

    QToolButton* mainButton() const { return main_; }
    QToolButton* closeButton() const { return close_; }
    QList<InkWellT*> actionButtons() const { return items_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    // Closed without the closing animation.
    void closeAtOnce();
    QToolButton* roundButton(const QIcon& icon, const QString& id);

    QList<ActionData> actions_;
    QWidget* companion_;
    QToolButton* main_ = nullptr;
    QToolButton* close_ = nullptr;
    QList<InkWellT*> items_;
    bool open_ = false;
    double progress_ = 0;
    bool forward_ = true;
    KitAnimation animation_;
};

} // namespace zentavo

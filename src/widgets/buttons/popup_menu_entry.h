#pragma once

#include <QWidget>
#include <optional>

namespace zentavo {

// One entry of a kit menu (PopupMenuButton): 48 high, always enabled, its content registered
// under the entry's test id. A tap, or Enter while it is highlighted, chooses it.
class PopupMenuEntry : public QWidget {
    Q_OBJECT

public:
    static constexpr int entryHeight = 48;

    // Takes ownership of `child`.
    PopupMenuEntry(std::optional<QString> id, QWidget* child, QWidget* parent = nullptr);

    const std::optional<QString>& id() const { return id_; }
    QWidget* child() const { return child_; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

Q_SIGNALS:
    void tapped();
    // The pointer moved onto the entry.
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QString> id_;
    QWidget* child_;
    bool highlighted_ = false;
    bool pressed_ = false;
};

// A menu entry carrying the value a choice of it stands for.
template <class T> class PopupMenuItemT : public PopupMenuEntry {
public:
    PopupMenuItemT(std::optional<QString> id, T value, QWidget* child, QWidget* parent = nullptr)
        : PopupMenuEntry(std::move(id), child, parent)
        , value_(std::move(value))
    {
    }

    const T& value() const { return value_; }

private:
    T value_;
};

} // namespace zentavo

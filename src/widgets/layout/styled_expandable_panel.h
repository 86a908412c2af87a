#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class InkWellT;

// A panel whose tappable header toggles its content; no expand icon is drawn.
class StyledExpandablePanel : public QWidget {
    Q_OBJECT

public:
    using HeaderBuilder = std::function<QWidget*(bool expanded)>;

    StyledExpandablePanel(std::optional<QString> id, bool initiallyExpanded, HeaderBuilder header,
        QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // A rebuild with a new initially-expanded flag takes it.
    void setInitiallyExpanded(bool expanded);
    void toggle();
    InkWellT* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    void rerender();

    std::optional<QString> id_;
    bool initial_;
    bool expanded_;
    HeaderBuilder build_ {};
    QWidget* content_;
    InkWellT* header_ = nullptr;
    QVBoxLayout* layout_;
};

} // namespace zentavo

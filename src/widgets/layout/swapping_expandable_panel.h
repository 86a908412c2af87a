#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zentavo {

class InkWellT;

// A panel that shows a summary with its header below while collapsed, and the header with the
// full view below while expanded. A header tap flips the flag and then tells the callback.
class SwappingExpandablePanel : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        bool initiallyExpanded = false;
        std::function<QWidget*(bool expanded)> header {};
        QWidget* summary = nullptr;
        QWidget* full = nullptr;
        std::function<void(bool)> onExpansionChanged {};
        bool expandable = true;
    };

    explicit SwappingExpandablePanel(Params params, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // A rebuild with a new initially-expanded flag takes it without telling the callback.
    void setInitiallyExpanded(bool expanded);
    InkWellT* header() const { return header_; }

private:
    void toggleHeader();
    void rerender();

    Params params_;
    bool expanded_;
    InkWellT* header_ = nullptr;
    QVBoxLayout* layout_;
};

} // namespace zentavo

#pragma once

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace zentavo {

// A vertical list of sections, each a header followed by its items, whose current section's
// header stays pinned at the top of the viewport while the section's items scroll under it;
// the next section's header pushes it out. Qt has no sticky sections, so the pinned header
// is a second copy of the header laid over the viewport.
class PinnedSectionsView : public QScrollArea {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    struct Section {
        // Null for a section without header.
        Factory header;
        QList<Factory> items;
    };

    explicit PinnedSectionsView(QWidget* parent = nullptr);

    // Replaces the sections; with `pinned` false headers scroll like items.
    void setSections(QList<Section> sections, int headerHeight, bool pinned, const QMargins& insets = {});
    // Placed after the last section.
    void setFooter(QWidget* footer);

    // The section whose header is pinned now, or -1.
    int pinnedSection() const { return pinnedIndex_; }
    QWidget* pinnedHeader() const { return pinned_; }
    // The header of a section in the list (not the pinned copy).
    QWidget* sectionHeader(int index) const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePinned();

    QList<Section> sections_;
    QList<QWidget*> headers_;
    QWidget* content_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QWidget* pinned_ = nullptr;
    int pinnedIndex_ = -1;
    int headerHeight_ = 48;
    bool pinnedOn_ = true;
};

} // namespace zentavo

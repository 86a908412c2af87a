#pragma once

#include "widgets/layout/height_index.h"

#include <QMargins>
#include <QScrollArea>

#include <functional>
#include <map>
#include <vector>

namespace zentavo {

// A vertical list of sections, each a header followed by its items, whose current section's
// header stays pinned at the top of the viewport while the section's items scroll under it;
// the next section's header pushes it out. Qt has no sticky sections, so the pinned header
// is a second copy of the header laid over the viewport.
//
// The list is lazy: a header or an item exists only while it lies in or near the viewport
// (overscanPixels beyond each edge), so thousands of items cost a screenful of widgets. Items
// may differ in height: one not built yet counts as high as the first item built, and each is
// measured when the list reaches it; the item at the top of the viewport stays in place while
// the items above it are measured, and a list scrolled to its end stays there.
class PinnedSectionsView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int overscanPixels = 480;

    // What the list shows: how many items each section holds and how its parts are built.
    struct Sections {
        std::vector<int> itemCounts {};
        // Builds a section's header; none: no section has one.
        std::function<QWidget*(int section, QWidget* parent)> header {};
        // Whether a section has a header; none: each has one when `header` is given.
        std::function<bool(int section)> hasHeader {};
        // The first this many sections have no header whatever `hasHeader` says (rows before a
        // list's first group), told without a call per section.
        int headlessSections = 0;
        std::function<QWidget*(int section, int item, QWidget* parent)> item {};
    };

    explicit PinnedSectionsView(QWidget* parent = nullptr);

    // Replaces the sections and drops the footer; with `pinned` false headers scroll like
    // items. Headers are `headerHeight` high.
    void setSections(Sections sections, int headerHeight, bool pinned, const QMargins& insets = {});
    // Placed after the last section; the list owns it.
    void setFooter(QWidget* footer);
    QWidget* footer() const { return footer_; }

    int sectionCount() const { return static_cast<int>(sections_.itemCounts.size()); }
    // The section whose header is pinned now, or -1.
    int pinnedSection() const { return pinnedIndex_; }
    QWidget* pinnedHeader() const { return pinned_; }
    // The header of a section in the list (not the pinned copy), while it is built.
    QWidget* sectionHeader(int index) const;
    // An item while it is built.
    QWidget* itemWidget(int section, int item) const;
    // The items (not headers) built now.
    int builtItemCount() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list's entries are its headers and items in order; each section's entries start
    // at firstEntry_[section], with its header first when it has one.
    int entryCount() const { return firstEntry_.empty() ? 0 : firstEntry_.back(); }
    int sectionOfEntry(int entry) const;
    bool isHeaderEntry(int entry) const;
    int entryOfItem(int section, int item) const;
    QWidget* buildEntry(int entry);
    int measure(QWidget* widget) const;
    int contentWidth() const;
    // Builds what came near the viewport, drops what left it, measures and places.
    void relayout();
    // Every height again for a new width: built widgets measured, the others estimated.
    void remeasure();
    void measureBuilt();
    long long contentHeight() const;
    void placeWidgets();
    void updatePinned();

    Sections sections_;
    std::vector<int> firstEntry_;
    std::vector<char> headed_;
    HeightIndex heights_;
    std::map<int, QWidget*> built_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* pinned_ = nullptr;
    QMargins insets_;
    int pinnedIndex_ = -1;
    int headerHeight_ = 48;
    int estimate_ = 48;
    int footerHeight_ = 0;
    int measuredWidth_ = -1;
    bool pinnedOn_ = true;
    bool laying_ = false;
    // A built widget's size hint may have changed: measure the built ones again.
    bool remeasureBuilt_ = false;
};

} // namespace zentavo

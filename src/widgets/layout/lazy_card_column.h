#pragma once

#include "widgets/layout/height_index.h"

#include <QHash>
#include <QMargins>
#include <QScrollArea>
#include <QSet>
#include <QStringList>

#include <functional>

namespace zentavo {

// A scrolling column of cards of differing heights, one per id, below an optional head that
// scrolls with them. The cards in view and one beyond each edge are built, and more as the
// column scrolls, so a long list costs a screenful of cards. A card once built stays while its
// id is listed and not named as changed: a new list builds only the cards it adds or changes
// and moves the others. A card not built yet counts as high as the first one measured; each
// is measured when built, and the card at the top of the view stays in place meanwhile.
class LazyCardColumn : public QScrollArea {
    Q_OBJECT

public:
    using Builder = std::function<QWidget*(const QString& id, QWidget* parent)>;

    LazyCardColumn(Builder builder, QMargins insets, int spacing, QWidget* parent = nullptr);

    // Taken over; the former head goes. Null: none.
    void setHead(QWidget* head);
    QWidget* head() const { return head_; }
    // The cards' ids in order (a repeated id counts once). The built cards of ids no longer
    // listed or in `changed` go; the others stay and move to their new places.
    void setIds(const QStringList& ids, const QSet<QString>& changed = {});
    // Every built card goes; those near the view are built again.
    void rebuildAll();
    const QStringList& ids() const { return ids_; }
    // The card of an id while it is built.
    QWidget* card(const QString& id) const { return built_.value(id); }
    int builtCount() const { return static_cast<int>(built_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int cardWidth() const;
    int measure(QWidget* widget) const;
    // Where the first card starts in the content.
    long long cardsTop() const;
    long long contentHeight() const;
    void drop(QWidget* card);
    // Card heights for the current width: built ones measured, the others the estimate.
    void remeasure();
    // Builds what came near the view, measures it and places every built card.
    void relayout();
    void place();

    Builder builder_;
    QMargins insets_;
    int spacing_;
    QWidget* content_ = nullptr;
    QWidget* head_ = nullptr;
    int headHeight_ = 0;
    QStringList ids_;
    QHash<QString, int> positions_;
    QHash<QString, QWidget*> built_;
    // Each card's height with the spacing below it.
    HeightIndex heights_;
    // The first card measured at this width; 0 before.
    int estimate_ = 0;
    int measuredWidth_ = -1;
    bool remeasure_ = false;
    bool laying_ = false;
};

} // namespace zentavo

#pragma once

#include <QLayout>
#include <QList>

namespace zentavo {

// Lays its widgets out like words: left to right, starting a new line when the next one would
// cross the right edge; each line as high as its tallest widget, and aligned left, centred or
// right. Its height follows its width.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 0, int verticalSpacing = 0);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    int horizontalSpacing() const { return horizontalSpacing_; }
    int verticalSpacing() const { return verticalSpacing_; }
    // The number of lines at the layout's current width.
    int lineCount() const;
    void setRowAlignment(Qt::Alignment alignment);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures unless `apply`); gives the height used and the
    // number of lines.
    int arrange(const QRect& rect, bool apply, int* lines = nullptr) const;

    QList<QLayoutItem*> items_;
    int horizontalSpacing_;
    int verticalSpacing_;
    Qt::Alignment rowAlignment_ = Qt::AlignLeft;
};

} // namespace zentavo

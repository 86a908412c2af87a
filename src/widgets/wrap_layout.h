#pragma once

#include <QLayout>
#include <QList>

namespace zentavo {

// Lays its items out in rows, left to right, starting a new row when the next item does not
// fit; rows are aligned left, centred or right. Heights follow the width (for wrapping chips).
class WrapLayout : public QLayout {
public:
    explicit WrapLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~WrapLayout() override;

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
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int horizontal_;
    int vertical_;
    Qt::Alignment rowAlignment_ = Qt::AlignLeft;
};

} // namespace zentavo

/*
 * Works out the width an editor's cells are measured from and has them built again when a resize
 * changes it. A derived rebuild() has to call markBuilt(), because the width recorded there is
 * what rebuildForWidth() compares with.
 */
#include "widgets/editors/editor_body.h"

#include "widgets/theme/kit_palette.h"

#include <QFrame>
#include <QHBoxLayout>

namespace zentavo {

namespace {

// The width an editor is laid out for before it is shown.
constexpr int unshownWidth = 560;

} // namespace

EditorBody::EditorBody(bool inSheet, int sideInset, QWidget* parent)
    : QWidget(parent)
    , inSheet_(inSheet)
    , sideInset_(sideInset)
{
}

QLayout* EditorBody::dividerRow()
{
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(QColor::fromRgb(KitPalette::border).name()));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(divider);
    return row;
}

int EditorBody::editorWidth() const
{
    const int own = width() > 0 ? width() : unshownWidth;
    // A body in a sheet is narrower by the inset on both sides, so both are added back: 512 px
    // with an inset of 24 gives 560.
    return inSheet_ ? own + 2 * sideInset_ : own;
}

void EditorBody::rebuildForWidth()
{
    // A resize that changes the height alone keeps the existing cells.
    if (editorWidth() != builtForWidth_)
        rebuild();
}

void EditorBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildForWidth();
}

} // namespace zentavo

#include "moc_editor_body.cpp"

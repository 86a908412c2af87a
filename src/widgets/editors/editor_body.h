#pragma once

#include <QWidget>

class QLayout;

namespace zentavo {

// The base of the editors' bodies: their cells follow the width they have (in a sheet the
// sheet's width, the body standing inside the side inset), and they are built again when that
// width changes.
class EditorBody : public QWidget {
    Q_OBJECT

public:
    // The thin divider between an editor's palettes, 8 px in from its sides.
    static QLayout* dividerRow();

protected:
    EditorBody(bool inSheet, int sideInset, QWidget* parent = nullptr);

    // The width the cells are measured from.
    int editorWidth() const;
    // Builds the cells for the current width.
    virtual void rebuild() = 0;
    // Rebuilds only when the width changed since the last build.
    void rebuildForWidth();
    void markBuilt() { builtForWidth_ = editorWidth(); }

    void resizeEvent(QResizeEvent* event) override;

private:
    bool inSheet_;
    int sideInset_;
    int builtForWidth_ = -1;
};

} // namespace zentavo

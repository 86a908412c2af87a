#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zentavo {

// A handle on the keyboard focus of one field, owned by the field's owner: the owner asks
// for the focus or takes it away and hears when it comes and goes. A field given the node
// attaches its editing widget; the node forgets a widget that is destroyed.
class FocusNode : public QObject {
    Q_OBJECT

public:
    explicit FocusNode(QObject* parent = nullptr);

    // The widget that takes the focus for this node (a field's editor); replaces an earlier one.
    void attach(QWidget* widget);
    QWidget* widget() const { return widget_; }

    bool hasFocus() const;
    void requestFocus();
    // Clears the focus when this node holds it.
    void unfocus();

Q_SIGNALS:
    void focusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
};

} // namespace zentavo

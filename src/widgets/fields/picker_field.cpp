/*
 * Turns taps and keys on a read-only text field into runs of the subclass's pick() coroutine. Both
 * routes meet in open(), where picking_ blocks a second run until the first has ended. The
 * subclass must call setField() once, since it creates the field and the layout.
 */
#include "widgets/fields/picker_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

PickerField::PickerField(QWidget* parent)
    : QWidget(parent)
{
}

void PickerField::setField(InputField::Params params)
{
    // These three replace whatever the subclass put in params.
    params.onTap = [this] { open(); };
    params.readOnly = true;
    params.mouseCursor = Qt::PointingHandCursor;
    field_ = new InputField(std::move(params), this);
    field_->editor()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
}

bool PickerField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !field_ || watched != field_->editor())
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens
        = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    const bool digit = key->text().size() == 1 && key->text().at(0).isDigit();
    if ((!opens && !digit) || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QWidget::eventFilter(watched, event);
    // Read before open(), which sets picking_ itself. The coroutine runs at once up to its first
    // wait, so a picker shown by then may already hold the focus.
    const bool wasPicking = picking_;
    open();
    // The picker took the focus as it opened: the digit is its first.
    QWidget* picker = QApplication::focusWidget();
    // A digit goes only to a picker opened by this key press; sending it back to the editor would
    // enter this filter again.
    if (digit && !wasPicking && picker && picker != watched) {
        QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(picker, &forwarded);
    }
    return true;
}

void PickerField::open()
{
    if (!picking_)
        run();
}

QCoro::Task<void> PickerField::run()
{
    // The field may be deleted during the wait, so its members are touched afterwards only if this
    // pointer still holds.
    QPointer<PickerField> self(this);
    picking_ = true;
    co_await pick();
    if (self)
        picking_ = false;
}

} // namespace zentavo

#include "moc_picker_field.cpp"

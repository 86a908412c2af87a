#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace zentavo {

class ProgressButton;

// The sheet that asks for a web address for a link: a title, an address field that has the
// focus on opening (Enter submits) with an example under it, and a submit button. It keeps the
// editor's cursor from when it opened; what to do with the address is its owner's.
class MarkdownModalInputUrl : public QWidget {
    Q_OBJECT

public:
    static inline const QString prefix = QStringLiteral("[enter link description here](");

    MarkdownModalInputUrl(int selectionStart, int selectionEnd,
        std::function<void(const QString&)> onSubmitted, QWidget* parent = nullptr);

    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }
    const QString& address() const { return address_; }
    QLineEdit* addressField() const { return field_; }
    ProgressButton* submitButton() const { return submit_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();

    int selectionStart_;
    int selectionEnd_;
    std::function<void(const QString&)> onSubmitted_;
    QString address_;
    QLineEdit* field_ = nullptr;
    ProgressButton* submit_ = nullptr;
};

} // namespace zentavo

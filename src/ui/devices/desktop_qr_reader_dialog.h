#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

namespace zentavo {

struct DevicesServices;
class BasicDialogHead;
class InputField;

// The parent's entry of the five-character code a new PC shows: five one-character boxes
// (letters and digits, upper-cased) and the link button, which closes this dialog and opens
// the link dialog with the code.
class DesktopQrReaderDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int codeLength = 5;
    static inline const QString learningCardId = QStringLiteral("0.4");

    explicit DesktopQrReaderDialog(const DevicesServices& services, QWidget* parent = nullptr);

    // The boxes' texts joined in order.
    QString code() const;
    // Five letters or digits: the link button is enabled.
    bool isComplete() const;
    InputField* box(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
    BasicDialogHead* frame() const { return frame_; }

Q_SIGNALS:
    // The link button was pressed with this code; the link dialog opens next.
    void linkRequested(const QString& code);

private:
    void onBoxChanged(int index, const QString& text);
    void link();

    const DevicesServices& s_;
    std::array<QString, codeLength> texts_ {};
    std::array<InputField*, codeLength> boxes_ {};
    BasicDialogHead* frame_ = nullptr;
};

} // namespace zentavo

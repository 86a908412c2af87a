#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class InputField;
template <class T> class InputDropdownField;

// A token multiplier: a dropdown of the presets 0, 0.5 and 1 and a custom entry that reveals a
// number input (0.01 to 10, two decimals, at most four characters). The owner hears the chosen
// preset's number, or the typed number while it is valid, as decimal text ("0.5"). Preset
// labels are looked up once, in the language of the field's creation.
class MultiplierField : public QWidget {
    Q_OBJECT

public:
    static constexpr double custom = -1.0;

    struct Params {
        std::optional<QString> id {};
        double value = 1.0;
        std::function<void(const QString&)> onChanged {};
    };

    explicit MultiplierField(Params params, QWidget* parent = nullptr);

    // The number as its decimal text: "1.0", "0.5", "1.25".
    static QString decimalText(double value);
    static bool isPreset(double value);

    bool isCustom() const { return custom_; }
    // The presets in order: 0, 0.5, 1 and the custom entry (-1), with their labels.
    const QList<QPair<double, QString>>& presets() const { return presets_; }
    InputDropdownField<double>* dropdown() const { return dropdown_; }
    // The number input, or nullptr while a preset is chosen.
    InputField* numberInput() const { return number_; }
    // The owner's value on a rebuild.
    void setValue(double value);

private:
    void choose(double preset);
    void showNumberInput();

    Params params_;
    QList<QPair<double, QString>> presets_;
    bool custom_ = false;
    InputDropdownField<double>* dropdown_ = nullptr;
    InputField* number_ = nullptr;
};

} // namespace zentavo

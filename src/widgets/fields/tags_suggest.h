#pragma once

#include "widgets/state/testable.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace zentavo {

class FlowLayout;

// Picks a set of values, shown as chips, from suggestions offered under a text input that
// filters them by the typed text (a case-blind substring of the label) and, when allowed, turns
// typed text into a new value. Enter first takes the highlighted suggestion, then (when new
// values are allowed) the typed text too. The selection is the field's own copy, taken from the
// owner once; read-only, the field shows the owner's values as chips and has no input.
//
// Values are held by the typed TagsSuggest as ids (indexes into its list of known values);
// this base keeps the selection and the views.
class TagsSuggestBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxOptionsHeight = 240;

    struct Look {
        QString id = QStringLiteral("tid_search_tag");
        std::optional<QString> placeholder {};
        bool allowAddNewOne = false;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignHCenter;
        std::optional<QColor> tagColor {};
        double tagRadius = 30;
        KitTextStyle tagStyle = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::tagBlue));
        QMargins tagPadding { 8, 8, 8, 8 };
        QColor fillColor = KitPalette::color(KitPalette::white);
        // Whether the owner wants removals; without it a read-only field shows no delete icons.
        bool hasRemovalCallback = false;
    };

    struct Source {
        std::function<QString(int id)> label {};
        // The known ids of the suggestions, in their order.
        QList<int> suggestions {};
        // Turns typed text into the id of a value (made known when new); nothing when the owner
        // gave no way to.
        std::function<std::optional<int>(const QString& text)> submitText {};
        std::function<void(int id, const QList<int>& tags)> added {};
        std::function<void(int id, const QList<int>& tags)> removed {};
        std::function<void(const QList<int>& tags)> changed {};
    };

    TagsSuggestBase(Source source, QList<int> tags, Look look, QWidget* parent = nullptr);
    ~TagsSuggestBase() override;

    QList<int> tags() const { return tags_; }
    // The suggestions not yet chosen, in order.
    QList<int> available() const;
    // The options for a typed text: all available ones for an empty text, else those whose
    // label holds the text, ignoring case.
    QList<int> optionsFor(const QString& text) const;
    // Read-only fields show the owner's values: its rebuild passes them here.
    void setOwnerTags(const QList<int>& tags);

    QLineEdit* input() const { return input_; }
    // The options shown under the input now (empty while it shows none).
    QList<int> shownOptions() const { return shownOptions_; }
    int highlighted() const { return highlighted_; }
    QList<QWidget*> chips() const { return chips_; }

    // What choosing an option, Enter and the automation hook run.
    void submitTag(int id);
    void removeTag(int id);
    // Enter in the input.
    void submitTyped();
    // The automation hook: a value set by a test step.
    bool setTestText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Options;

    void rebuildChips();
    void refreshOptions();
    void hideOptions();
    void clearInput();

    Source source_;
    Look look_;
    QList<int> tags_;
    QList<int> ownerTags_;
    QLineEdit* input_ = nullptr;
    QWidget* chipsHost_ = nullptr;
    FlowLayout* chipLayout_ = nullptr;
    QList<QWidget*> chips_;
    QPointer<Options> options_;
    QList<int> shownOptions_;
    int highlighted_ = -1;
};

template <class T> class TagsSuggest : public TagsSuggestBase {
public:
    struct Params {
        std::function<QString(const T&)> tagLabel {};
        QList<T> suggestions {};
        QList<T> tags {};
        QString id = QStringLiteral("tid_search_tag");
        std::optional<QString> placeholder {};
        bool allowAddNewOne = false;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignHCenter;
        std::function<T(const QString&)> onTagSubmitted {};
        std::function<void(const T&, const QList<T>&)> onTagAdded {};
        std::function<void(const T&, const QList<T>&)> onTagRemoved {};
        std::function<void(const QList<T>&)> onChanged {};
        std::optional<QColor> tagColor {};
        double tagRadius = 30;
        KitTextStyle tagStyle = KitTextStyle::boldFace(14, KitPalette::color(KitPalette::tagBlue));
        QMargins tagPadding { 8, 8, 8, 8 };
        QColor fillColor = KitPalette::color(KitPalette::white);
    };

    explicit TagsSuggest(Params params, QWidget* parent = nullptr)
        : TagsSuggest(params, std::make_shared<QList<T>>(), parent)
    {
    }

    QList<T> selectedValues() const { return valuesOf(*known_, tags()); }
    // The owner's values on a rebuild (shown only by a read-only field).
    void setTags(const QList<T>& tags) { setOwnerTags(registered(*known_, tags)); }

private:
    using Known = std::shared_ptr<QList<T>>;

    TagsSuggest(const Params& params, Known known, QWidget* parent)
        : TagsSuggestBase(sourceOf(params, known), idsOf(params, known), lookOf(params), parent)
        , known_(std::move(known))
    {
    }

    static int registered(QList<T>& known, const T& value)
    {
        const qsizetype at = known.indexOf(value);
        if (at >= 0)
            return static_cast<int>(at);
        known.append(value);
        return static_cast<int>(known.size() - 1);
    }

    static QList<int> registered(QList<T>& known, const QList<T>& values)
    {
        QList<int> ids;
        for (const T& value : values) {
            const int id = registered(known, value);
            if (!ids.contains(id))
                ids.append(id);
        }
        return ids;
    }

    static QList<T> valuesOf(const QList<T>& known, const QList<int>& ids)
    {
        QList<T> values;
        for (const int id : ids)
            values.append(known.at(id));
        return values;
    }

    static QList<int> idsOf(const Params& params, const Known& known)
    {
        return registered(*known, params.tags);
    }

    static Source sourceOf(const Params& params, const Known& known)
    {
        Source source;
        source.suggestions = registered(*known, params.suggestions);
        source.label = [known, tagLabel = params.tagLabel](
                           int id) { return tagLabel ? tagLabel(known->at(id)) : QString(); };
        if (params.allowAddNewOne && params.onTagSubmitted)
            source.submitText
                = [known, submit = params.onTagSubmitted](
                      const QString& text) -> std::optional<int> { return registered(*known, submit(text)); };
        source.added = [known, added = params.onTagAdded](int id, const QList<int>& tags) {
            if (added)
                added(known->at(id), valuesOf(*known, tags));
        };
        source.removed = [known, removed = params.onTagRemoved](int id, const QList<int>& tags) {
            if (removed)
                removed(known->at(id), valuesOf(*known, tags));
        };
        source.changed = [known, changed = params.onChanged](const QList<int>& tags) {
            if (changed)
                changed(valuesOf(*known, tags));
        };
        return source;
    }

    static Look lookOf(const Params& params)
    {
        return Look {
            .id = params.id,
            .placeholder = params.placeholder,
            .allowAddNewOne = params.allowAddNewOne,
            .readOnly = params.readOnly,
            .alignment = params.alignment,
            .tagColor = params.tagColor,
            .tagRadius = params.tagRadius,
            .tagStyle = params.tagStyle,
            .tagPadding = params.tagPadding,
            .fillColor = params.fillColor,
            .hasRemovalCallback = static_cast<bool>(params.onTagRemoved),
        };
    }

    // The values the ids stand for: the suggestions, the owner's tags and typed ones.
    Known known_;
};

} // namespace zentavo

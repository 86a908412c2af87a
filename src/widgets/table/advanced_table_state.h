#pragma once

#include "foundation/clock_source.h"
#include "foundation/secure_platform.h"
#include "foundation/stream.h"
#include "foundation/tz_date_time_extensions.h"
#include "widgets/table/advanced_table_core.h"
#include "widgets/table/cell_widget.h"
#include "widgets/table/table_csv.h"
#include "widgets/table/table_value_compare.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <concepts>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zentavo {

// What a screen tells the table engine: the data source, the columns and the options the
// pipeline reads. The views add their builders on top.
template <class T> struct AdvancedTableParams {
    // Given the database filters, a stream whose every event is the complete list of rows,
    // or none (the table then stays loading).
    std::function<std::optional<Stream<QList<T>>>(const QList<TableFilter>&)> dataStream;
    QList<CellWidget<T>> columns;
    std::optional<int> limit;
    // Same-length updates closer than this to the previous event wait (1000 ms by default).
    std::optional<std::chrono::milliseconds> updateThrottle;
    // The header texts and a row's texts of the CSV export.
    std::optional<std::pair<QStringList, std::function<QStringList(const T&)>>> csvExport;
    // Forces the narrow (true) or wide (false) layout.
    std::optional<bool> mobileStyle;
    // With a bulk-action bar, turns on row selection in the wide layout.
    std::function<QString(const T&)> selectionIdOf;
    bool hasBulkActions = false;
};

// The engine of a table of rows of type T: the subscription to the data source, database
// and local filters, the throttle, the stepped search and filter passes, the multi-column
// sort, the daily refresh of date defaults, the reset, the selection and the CSV records.
// It holds no widget; the views follow changed() and read rows(), isLoading() and the rest.
template <class T> class AdvancedTableState : public AdvancedTableCore {
public:
    AdvancedTableState(AdvancedTableParams<T> params, TimeService& timeService, QObject* parent = nullptr)
        : AdvancedTableCore(timeService, parent)
        , params_(std::move(params))
    {
    }
    ~AdvancedTableState() override { dispose(); }

    const AdvancedTableParams<T>& params() const { return params_; }
    const QList<CellWidget<T>>& columns() const { return params_.columns; }
    // The column with this name, or nullptr.
    const CellWidget<T>* columnNamed(const QString& name) const
    {
        for (const CellWidget<T>& column : params_.columns) {
            if (column.columnName == name)
                return &column;
        }
        return nullptr;
    }
    bool isMobileStyle() const { return params_.mobileStyle.value_or(SecurePlatform::isAnyMobile()); }

    const QList<T>& data() const { return data_; }
    // The shown rows: searched, filtered and sorted; none while a slow pass runs.
    const std::optional<QList<T>>& rows() const { return rows_; }
    const QList<TableFilter>& filters() const { return filters_; }
    const QList<TableSort>& sorts() const { return sorts_; }
    const QList<TableFilter>& defaultFilters() const { return defaultFilters_; }
    const QList<TableSort>& defaultSorts() const { return defaultSorts_; }

    // The start: throttle, default filters and sorts, local-filter columns, the date watch and
    // the first subscription.
    void start()
    {
        if (started_ || isDisposed_)
            return;
        started_ = true;
        throttleMs_ = params_.updateThrottle ? params_.updateThrottle->count() : defaultThrottleMs;
        defaultFilters_ = computeDefaultFilters();
        filters_ = defaultFilters_;
        defaultSorts_ = computeDefaultSorts();
        sorts_ = defaultSorts_;
        indexLocalFilterColumns();
        startDateChangeRefreshTimer();
        onDatabaseFilterChanged();
    }

    // New columns (and options) from the screen; filters, sorts, search, selection and the
    // subscription stay.
    void setColumns(QList<CellWidget<T>> columns)
    {
        params_.columns = std::move(columns);
        searchTexts_.reset();
        indexLocalFilterColumns();
    }

    // ---- Filter changes from the views ----
    // A popup's apply or a custom filter view: the column's pairs replaced by these.
    void setColumnFilters(const QString& columnName, const std::optional<QList<TableFilter>>& pairs)
    {
        filters_.removeIf([&](const TableFilter& f) { return f.first() == columnName; });
        if (pairs)
            filters_.append(*pairs);
        onDatabaseFilterChanged();
    }
    // A tag's close button.
    void removeFilter(const TableFilter& pair)
    {
        const qsizetype at = filters_.indexOf(pair);
        if (at >= 0)
            filters_.removeAt(at);
        onDatabaseFilterChanged();
    }
    // The narrow dialog's apply and the setter handed to the search bar's trailing view; none
    // does nothing.
    void setFilters(const std::optional<QList<TableFilter>>& filters)
    {
        if (!filters)
            return;
        filters_ = *filters;
        onDatabaseFilterChanged();
    }
    // Default filters and sorts back, the search emptied.
    void reset()
    {
        filters_ = defaultFilters_;
        sorts_ = defaultSorts_;
        onTextSearch(QString());
        onDatabaseFilterChanged();
    }

    // The pairs of the current filters whose column is a database-filter column, in order.
    QList<TableFilter> databaseFilters() const
    {
        QList<TableFilter> result;
        for (const TableFilter& filter : filters_) {
            const CellWidget<T>* column = columnNamed(filter.first());
            if (column && column->isDBFilter())
                result.append(filter);
        }
        return result;
    }

    void onDatabaseFilterChanged()
    {
        if (!isMounted())
            return;
        const QList<TableFilter> databaseFilters = this->databaseFilters();
        if (lastDatabaseFilters_ && *lastDatabaseFilters_ == databaseFilters) {
            onFilter(searchText_);
            return;
        }
        lastDatabaseFilters_ = databaseFilters;
        dataSubscription_.reset();
        render([this] {
            rows_ = QList<T>();
            isLoading_ = true;
        });
        if (!params_.dataStream)
            return;
        const std::optional<Stream<QList<T>>> stream = params_.dataStream(databaseFilters);
        if (!stream)
            return;
        dataSubscription_.emplace(stream->listen([this](const QList<T>& rows) { onDataEvent(rows); }));
    }

    // One search and filter pass over the delivered rows, then the sort.
    void onFilter(const QString& searchText)
    {
        loadingTimer_.cancel();
        if (!isMounted())
            return;
        pruneSelectedIds();
        const quint64 generation = ++filterGeneration_;
        loadingTimer_ = ClockSource::singleShot(loadingDelayMs, this, [this, generation] {
            if (isMounted() && filterGeneration_ == generation)
                render([this] {
                    isLoading_ = true;
                    rows_.reset();
                });
        });
        if (!searchTexts_)
            searchTexts_ = std::make_shared<SearchTexts>(static_cast<size_t>(data_.size()));
        auto pass = std::make_shared<Pass>();
        pass->generation = generation;
        pass->search = searchText;
        pass->searchUtf8 = searchText.toUtf8();
        pass->source = data_;
        pass->searchTexts = searchTexts_;
        pass->working.resize(static_cast<size_t>(data_.size()));
        std::iota(pass->working.begin(), pass->working.end(), qsizetype { 0 });
        pass->groups = localFilterGroups();
        pass->stage = searchText.isEmpty() ? 1 : 0;
        runPass(pass);
    }

    // Sorts the rows by the current order and shows them.
    void doSorting(std::optional<QList<T>> rows)
    {
        if (!rows)
            return;
        if (!sorts_.isEmpty())
            sortRows(*rows);
        show(std::move(*rows));
    }

    // The search field's text, lower-cased and trimmed, after a 300 ms pause.
    void onTextSearch(const QString& text)
    {
        const QString normalised = text.toLower().trimmed();
        if (normalised == searchText_)
            return;
        searchText_ = normalised;
        searchDebounce_ = ClockSource::singleShot(searchDebounceMs, this, [this] { onFilter(searchText_); });
    }

    // The column's direction in the current sort order; NONE when it is not in it.
    SortTypeEnum sortTypeOf(const QString& columnName) const
    {
        for (const TableSort& sort : sorts_) {
            if (sort.first() == columnName)
                return sort.last();
        }
        return SortTypeEnum::NONE;
    }

    // One step of the header's cycle: unsorted → ASC → DESC → unsorted.
    void desktopOnTapSort(const QString& columnName)
    {
        const SortTypeEnum current = sortTypeOf(columnName);
        sorts_.removeIf([&](const TableSort& s) { return s.first() == columnName; });
        switch (current) {
        case SortTypeEnum::NONE:
            sorts_.append(TableSort(columnName, SortTypeEnum::ASC));
            resortShownRows();
            break;
        case SortTypeEnum::ASC:
            sorts_.append(TableSort(columnName, SortTypeEnum::DESC));
            resortShownRows();
            break;
        case SortTypeEnum::DESC:
            onFilter(searchText_);
            break;
        }
    }

    // ---- Selection ----
    bool isBulkSelectionEnabled() const
    {
        return params_.hasBulkActions && params_.selectionIdOf && !isMobileStyle();
    }
    const QSet<QString>& selectedIds() const { return selectedIds_; }
    void toggleRowSelection(const QString& id, bool ticked)
    {
        if (selectedIds_.contains(id) == ticked)
            return;
        render([&] {
            if (ticked)
                selectedIds_.insert(id);
            else
                selectedIds_.remove(id);
        });
    }
    QSet<QString> visibleSelectionIds() const
    {
        QSet<QString> ids;
        if (!rows_ || !params_.selectionIdOf)
            return ids;
        for (const T& row : *rows_)
            ids.insert(params_.selectionIdOf(row));
        return ids;
    }
    // Unticked (false), ticked (true) or mixed (none).
    std::optional<bool> selectAllVisibleValue() const
    {
        const QSet<QString> visible = visibleSelectionIds();
        qsizetype selected = 0;
        for (const QString& id : visible)
            selected += selectedIds_.contains(id) ? 1 : 0;
        if (visible.isEmpty() || selected == 0)
            return false;
        if (selected == visible.size())
            return true;
        return std::nullopt;
    }
    void toggleSelectAllVisible()
    {
        const QSet<QString> visible = visibleSelectionIds();
        if (visible.isEmpty())
            return;
        const bool all = selectAllVisibleValue() == std::optional<bool>(true);
        render([&] {
            if (all)
                selectedIds_.subtract(visible);
            else
                selectedIds_.unite(visible);
        });
    }
    // The ticked rows in delivered order, hidden ones included.
    QList<T> selectedEntities() const
    {
        QList<T> result;
        if (!params_.selectionIdOf)
            return result;
        for (const T& row : data_) {
            if (selectedIds_.contains(params_.selectionIdOf(row)))
                result.append(row);
        }
        return result;
    }
    void clearSelection()
    {
        if (selectedIds_.isEmpty())
            return;
        render([this] { selectedIds_.clear(); });
    }

    // ---- Export ----
    // The header, then each shown row's texts in the shown order.
    QList<QStringList> csvRecords() const
    {
        QList<QStringList> records;
        if (!params_.csvExport)
            return records;
        records.append(params_.csvExport->first);
        if (rows_) {
            for (const T& row : *rows_)
                records.append(params_.csvExport->second(row));
        }
        return records;
    }
    QByteArray csvBytes() const { return TableCsv::encode(csvRecords()); }
    // "yyyy-MM-dd HH:mm:ss.csv" of the corrected local time; the saver makes the name safe.
    QString csvFileName() const
    {
        return TZDateTimeExtensions::formatDate(dateTimeNow()) + QStringLiteral(".csv");
    }

    // The end: nothing scheduled or delivered touches the table afterwards.
    void dispose()
    {
        if (isDisposed_)
            return;
        isDisposed_ = true;
        cancelTimers();
        dataSubscription_.reset();
    }

private:
    // A column's value and the filter values it must pass.
    using FilterGroup = std::pair<std::function<CellValue(const T&)>, QList<FilterValue>>;

    // The lower-cased texts the search looks through, one per delivered row, each made the
    // first time a search reaches its row and kept until the columns change or the row does:
    // a changed search text walks the rows again without reading their cells, and a new
    // delivery keeps the texts of the rows it did not change. The texts are kept as UTF-8 (a
    // UTF-8 text holds the UTF-8 of a search exactly when the text holds the search), one
    // after another in blocks that never move; a delivery's texts share the blocks of the
    // texts it kept.
    struct SearchTexts {
        static constexpr qsizetype blockSize = 64 * 1024;

        explicit SearchTexts(size_t count)
            : spans(count)
        {
        }
        // A row's text: its block and place there; `block` is -1 while the row has none.
        struct Span {
            qint32 block = -1;
            qint32 length = 0;
            qsizetype start = 0;
        };
        std::vector<Span> spans;
        std::vector<std::shared_ptr<QByteArray>> blocks;
        // The bytes of the texts the spans point at, and the bytes the blocks hold.
        qsizetype liveBytes = 0;
        qsizetype heldBytes = 0;
        // Where a row's text is put together before it is added.
        QString scratch;

        bool made(size_t row) const { return spans[row].block >= 0; }
        std::string_view text(size_t row) const
        {
            const Span& span = spans[row];
            return std::string_view(blocks[static_cast<size_t>(span.block)]->constData() + span.start,
                static_cast<size_t>(span.length));
        }
        // Room for `length` more bytes in the last block, which this table alone writes to.
        QByteArray& roomFor(qsizetype length)
        {
            if (blocks.empty() || blocks.back().use_count() > 1
                || blocks.back()->size() + length > blocks.back()->capacity()) {
                auto block = std::make_shared<QByteArray>();
                block->reserve(std::max(length, blockSize));
                heldBytes += block->capacity();
                blocks.push_back(std::move(block));
            }
            return *blocks.back();
        }
        void add(size_t row, QStringView text)
        {
            bool ascii = true;
            for (const QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            if (!ascii) {
                const QByteArray utf8 = text.toUtf8();
                add(row, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
                return;
            }
            QByteArray& block = roomFor(text.size());
            const qsizetype start = block.size();
            block.resize(start + text.size());
            char* out = block.data() + start;
            for (qsizetype i = 0; i < text.size(); ++i)
                out[i] = static_cast<char>(text[i].unicode());
            spans[row]
                = Span { static_cast<qint32>(blocks.size() - 1), static_cast<qint32>(text.size()), start };
            liveBytes += text.size();
        }
        void add(size_t row, std::string_view text)
        {
            const auto length = static_cast<qsizetype>(text.size());
            QByteArray& block = roomFor(length);
            const qsizetype start = block.size();
            block.append(text.data(), length);
            spans[row] = Span { static_cast<qint32>(blocks.size() - 1), static_cast<qint32>(length), start };
            liveBytes += length;
        }
        // Keeps `other`'s text of row `from` as this one's text of row `row`, in the same block.
        // `mapped` turns the other's block numbers into this one's.
        void share(size_t row, const SearchTexts& other, size_t from, std::vector<qint32>& mapped)
        {
            const Span& span = other.spans[from];
            qint32& block = mapped[static_cast<size_t>(span.block)];
            if (block < 0) {
                block = static_cast<qint32>(blocks.size());
                blocks.push_back(other.blocks[static_cast<size_t>(span.block)]);
                heldBytes += blocks.back()->capacity();
            }
            spans[row] = Span { block, span.length, span.start };
            liveBytes += span.length;
        }
    };

    // A pass works on positions in the delivered rows it started from, so rows are copied
    // once, into the shown list, and only when they are shown.
    struct Pass {
        quint64 generation = 0;
        QString search;
        QByteArray searchUtf8;
        QList<T> source;
        std::shared_ptr<SearchTexts> searchTexts;
        std::vector<qsizetype> working;
        std::vector<qsizetype> output;
        size_t position = 0;
        // 0 the search, then 1 + the index of the local-filter group.
        int stage = 0;
        std::vector<FilterGroup> groups;
    };

    QList<TableFilter> computeDefaultFilters() const
    {
        QList<TableFilter> result;
        for (const CellWidget<T>& column : params_.columns) {
            if (!column.defaultFilterValues)
                continue;
            for (const FilterValue& value : column.defaultFilterValues())
                result.append(TableFilter(column.columnName.value_or(QString()), value));
        }
        return result;
    }

    QList<TableSort> computeDefaultSorts() const
    {
        std::vector<const CellWidget<T>*> sorted;
        for (const CellWidget<T>& column : params_.columns) {
            if (column.defaultSortValue)
                sorted.push_back(&column);
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const CellWidget<T>* a, const CellWidget<T>* b) {
            return a->defaultSortValue->first() < b->defaultSortValue->first();
        });
        QList<TableSort> result;
        for (const CellWidget<T>* column : sorted)
            result.append(
                TableSort(column->columnName.value_or(QString()), column->defaultSortValue->last()));
        return result;
    }

    void indexLocalFilterColumns()
    {
        localFilterColumns_.clear();
        for (qsizetype i = 0; i < params_.columns.size(); ++i) {
            const CellWidget<T>& column = params_.columns.at(i);
            if (column.columnName && !column.isDBFilter())
                localFilterColumns_.insert(*column.columnName, i);
        }
    }

    static int filterRank(FilterTypeEnum type)
    {
        switch (type) {
        case FilterTypeEnum::ENUM:
            return 0;
        case FilterTypeEnum::DURATION:
            return 1;
        case FilterTypeEnum::DATE:
            return 2;
        default:
            return 3;
        }
    }

    // The local filters grouped by column, ENUM first, then DURATION, then DATE, then others;
    // one rank keeps the order of first appearance.
    std::vector<FilterGroup> localFilterGroups() const
    {
        QStringList order;
        QHash<QString, QList<FilterValue>> values;
        for (const TableFilter& filter : filters_) {
            if (!localFilterColumns_.contains(filter.first()))
                continue;
            if (!values.contains(filter.first()))
                order.append(filter.first());
            values[filter.first()].append(filter.last());
        }
        std::stable_sort(order.begin(), order.end(), [this](const QString& a, const QString& b) {
            return filterRank(params_.columns.at(localFilterColumns_.value(a)).filterType)
                < filterRank(params_.columns.at(localFilterColumns_.value(b)).filterType);
        });
        std::vector<FilterGroup> groups;
        for (const QString& name : order) {
            const CellWidget<T>& column = params_.columns.at(localFilterColumns_.value(name));
            // A filtered column without a value keeps nothing.
            auto getValue = column.getValue ? column.getValue : [](const T&) { return CellValue(); };
            groups.emplace_back(std::move(getValue), values.value(name));
        }
        return groups;
    }

    // Separates the columns' texts in a row's search text; a search holding it is matched
    // column by column instead.
    static constexpr QChar searchSeparator = QChar(0);

    // A row's lower-cased cell texts, one after another, put together in `scratch`.
    void makeSearchText(const T& row, QString& scratch) const
    {
        scratch.truncate(0);
        for (const CellWidget<T>& column : params_.columns) {
            if (!column.getValue)
                continue;
            const CellValue value = column.getValue(row);
            if (value.isNone())
                continue;
            value.appendLowerText(scratch);
            scratch += searchSeparator;
        }
    }

    bool matchesSearch(Pass& pass, qsizetype at) const
    {
        const T& row = pass.source.at(at);
        if (pass.search.contains(searchSeparator)) {
            for (const CellWidget<T>& column : params_.columns) {
                if (!column.getValue)
                    continue;
                const CellValue value = column.getValue(row);
                if (!value.isNone() && value.toString().toLower().contains(pass.search))
                    return true;
            }
            return false;
        }
        SearchTexts& texts = *pass.searchTexts;
        const size_t index = static_cast<size_t>(at);
        if (!texts.made(index)) {
            makeSearchText(row, texts.scratch);
            texts.add(index, QStringView(texts.scratch));
        }
        return texts.text(index).find(
                   std::string_view(pass.searchUtf8.constData(), static_cast<size_t>(pass.searchUtf8.size())))
            != std::string_view::npos;
    }

    // Runs the stages one after another; each stage walks its rows in chunks, each chunk in
    // its own turn of the event loop.
    void runPass(const std::shared_ptr<Pass>& pass)
    {
        const int lastStage = static_cast<int>(pass->groups.size());
        if (pass->stage > lastStage) {
            finishPass(pass);
            return;
        }
        post([this, pass] { stepPass(pass); });
    }

    void stepPass(const std::shared_ptr<Pass>& pass)
    {
        if (!isMounted() || filterGeneration_ != pass->generation)
            return;
        const size_t end = std::min(pass->working.size(), pass->position + static_cast<size_t>(chunkSize));
        if (pass->output.capacity() == 0)
            pass->output.reserve(pass->working.size());
        for (size_t i = pass->position; i < end; ++i) {
            const qsizetype at = pass->working[i];
            const bool keep = pass->stage == 0
                ? matchesSearch(*pass, at)
                : TableValueCompare::filterCompareValues(
                    pass->groups.at(static_cast<size_t>(pass->stage - 1)).first(pass->source.at(at)),
                    pass->groups.at(static_cast<size_t>(pass->stage - 1)).second);
            if (keep)
                pass->output.push_back(at);
        }
        pass->position = end;
        if (end < pass->working.size()) {
            post([this, pass] { stepPass(pass); });
            return;
        }
        pass->working = std::move(pass->output);
        pass->output = std::vector<qsizetype>();
        pass->position = 0;
        ++pass->stage;
        runPass(pass);
    }

    void finishPass(const std::shared_ptr<Pass>& pass)
    {
        if (!isMounted() || filterGeneration_ != pass->generation)
            return;
        std::vector<qsizetype> order = std::move(pass->working);
        sortOrder(pass->source, order);
        QList<T> shown;
        shown.reserve(static_cast<qsizetype>(order.size()));
        for (qsizetype at : order)
            shown.append(pass->source.at(at));
        show(std::move(shown));
    }

    void show(QList<T> rows)
    {
        loadingTimer_.cancel();
        render([&] {
            isLoading_ = false;
            rows_ = std::move(rows);
        });
    }

    // A header tap's new order over the shown rows, without a pass. The shown list is taken
    // out while it is sorted, so its rows move instead of being copied.
    void resortShownRows()
    {
        if (!rows_ || !isMounted()) {
            doSorting(rows_);
            return;
        }
        QList<T> rows = std::move(*rows_);
        rows_ = QList<T>();
        doSorting(std::move(rows));
    }

    void setData(const QList<T>& rows)
    {
        const QList<T> before = std::exchange(data_, rows);
        const std::shared_ptr<SearchTexts> previous = std::exchange(searchTexts_, nullptr);
        if constexpr (std::equality_comparable<T>) {
            if (previous)
                searchTexts_ = keptSearchTexts(before, *previous);
        }
    }

    // The texts of the rows a delivery left as they were: a row is looked for at its old
    // place, then at the place it has if rows were added or removed in front of it. The kept
    // texts stay in their blocks unless those came to hold more than twice what is kept.
    std::shared_ptr<SearchTexts> keptSearchTexts(const QList<T>& before, const SearchTexts& previous) const
    {
        const qsizetype count = data_.size();
        const qsizetype shift = count - before.size();
        std::vector<qsizetype> from(static_cast<size_t>(count), -1);
        qsizetype kept = 0;
        const auto same = [&](qsizetype at, qsizetype old) {
            if (old < 0 || old >= before.size() || !previous.made(static_cast<size_t>(old))
                || !(before.at(old) == data_.at(at)))
                return false;
            from[static_cast<size_t>(at)] = old;
            kept += previous.spans[static_cast<size_t>(old)].length;
            return true;
        };
        for (qsizetype at = 0; at < count; ++at) {
            if (!same(at, at) && shift != 0)
                same(at, at - shift);
        }
        auto texts = std::make_shared<SearchTexts>(static_cast<size_t>(count));
        const bool copy = previous.heldBytes > 2 * kept + SearchTexts::blockSize;
        std::vector<qint32> mapped(previous.blocks.size(), -1);
        for (qsizetype at = 0; at < count; ++at) {
            const qsizetype old = from[static_cast<size_t>(at)];
            if (old < 0)
                continue;
            if (copy)
                texts->add(static_cast<size_t>(at), previous.text(static_cast<size_t>(old)));
            else
                texts->share(static_cast<size_t>(at), previous, static_cast<size_t>(old), mapped);
        }
        return texts;
    }

    void onDataEvent(const QList<T>& rows)
    {
        if (isDisposed_)
            return;
        const qint64 now = nowMs();
        const qint64 elapsed = now - lastDataEventMs_;
        lastDataEventMs_ = now;
        throttleTimer_.cancel();
        if (elapsed < throttleMs_ && rows.size() == data_.size()) {
            throttleTimer_ = ClockSource::singleShot(throttleMs_ - elapsed, this, [this, rows] {
                setData(rows);
                onFilter(searchText_);
            });
            return;
        }
        setData(rows);
        onFilter(searchText_);
    }

    // A stable sort of the rows by the current order; the rows move to their places.
    void sortRows(QList<T>& rows) const
    {
        std::vector<qsizetype> order(static_cast<size_t>(rows.size()));
        std::iota(order.begin(), order.end(), qsizetype { 0 });
        sortOrder(rows, order);
        QList<T> sorted;
        sorted.reserve(rows.size());
        for (qsizetype at : order)
            sorted.append(std::move(rows[at]));
        rows = std::move(sorted);
    }

    // A stable sort of `order`, positions in `rows`, by the current order; each row's values
    // are read once.
    void sortOrder(const QList<T>& rows, std::vector<qsizetype>& order) const
    {
        struct Key {
            const CellWidget<T>* column;
            bool descending;
        };
        std::vector<Key> keys;
        for (const TableSort& sort : sorts_) {
            const CellWidget<T>* column = columnNamed(sort.first());
            if (column && sort.last() != SortTypeEnum::NONE)
                keys.push_back({ column, sort.last() == SortTypeEnum::DESC });
        }
        if (keys.empty())
            return;
        const size_t count = order.size();
        std::vector<std::vector<CellValue>> values(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            const CellWidget<T>* column = keys[k].column;
            if (column->entitySortComparator || !column->getValue)
                continue;
            values[k].reserve(count);
            for (qsizetype at : order)
                values[k].push_back(column->getValue(rows.at(at)));
        }
        // Sorted are places in `order`; the values above are read by place.
        std::vector<size_t> places(count);
        std::iota(places.begin(), places.end(), size_t { 0 });
        std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                const CellWidget<T>* column = keys[k].column;
                int c = 0;
                if (column->entitySortComparator)
                    c = column->entitySortComparator(rows.at(order[a]), rows.at(order[b]));
                else if (values[k].empty())
                    c = 0;
                else if (column->sortComparator)
                    c = column->sortComparator(values[k][a], values[k][b]);
                else
                    c = TableValueCompare::sortCompareValues(values[k][a], values[k][b]);
                if (keys[k].descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        std::vector<qsizetype> sorted(count);
        for (size_t i = 0; i < count; ++i)
            sorted[i] = order[places[i]];
        order = std::move(sorted);
    }

    void pruneSelectedIds()
    {
        if (selectedIds_.isEmpty() || !params_.selectionIdOf)
            return;
        QSet<QString> delivered;
        for (const T& row : data_)
            delivered.insert(params_.selectionIdOf(row));
        selectedIds_.intersect(delivered);
    }

    void startDateChangeRefreshTimer()
    {
        lastRefreshDate_ = dateTimeNow();
        dateRefreshTimer_ = ClockSource::periodic(dateWatchMs, this, [this] { refreshOnDateChange(); });
    }

    void refreshOnDateChange()
    {
        if (!isMounted())
            return;
        const QDateTime now = dateTimeNow();
        const bool changed = lastRefreshDate_ && !TZDateTimeExtensions::isSameDate(now, *lastRefreshDate_);
        lastRefreshDate_ = now;
        if (!changed)
            return;
        lastDatabaseFilters_.reset();
        defaultFilters_ = computeDefaultFilters();
        QSet<QString> defaultColumns;
        for (const TableFilter& filter : defaultFilters_)
            defaultColumns.insert(filter.first());
        QList<TableFilter> kept;
        for (const TableFilter& filter : filters_) {
            if (!defaultColumns.contains(filter.first()))
                kept.append(filter);
        }
        filters_ = kept + defaultFilters_;
        onDatabaseFilterChanged();
    }

    AdvancedTableParams<T> params_;
    QList<T> data_;
    std::optional<QList<T>> rows_;
    QList<TableFilter> filters_;
    QList<TableSort> sorts_;
    QList<TableFilter> defaultFilters_;
    QList<TableSort> defaultSorts_;
    std::optional<QList<TableFilter>> lastDatabaseFilters_;
    std::shared_ptr<SearchTexts> searchTexts_;
    QHash<QString, qsizetype> localFilterColumns_;
    std::optional<StreamSubscription> dataSubscription_;
    QSet<QString> selectedIds_;
};

} // namespace zentavo

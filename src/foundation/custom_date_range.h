#pragma once

#include "foundation/date_selection_type.h"
#include "foundation/timestamp.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

// The observable store behind a date filter: a saved window (what queries and the label use)
// and a pending one (what the filter pop-up edits). Saving copies pending over saved. Every
// setter signals its change; writing an equal value signals nothing. UI thread only.
class CustomDateRange : public QObject {
    Q_OBJECT

public:
    explicit CustomDateRange(QObject* parent = nullptr);

    // A store whose pending and saved windows are the preset `type` around `now`.
    static std::unique_ptr<CustomDateRange> fromSelectionType(DateSelectionType type, const Timestamp& now);

    const std::optional<Timestamp>& startDate() const { return startDate_; }
    const std::optional<Timestamp>& endDate() const { return endDate_; }
    const std::optional<Timestamp>& tempStartDate() const { return tempStartDate_; }
    const std::optional<Timestamp>& tempEndDate() const { return tempEndDate_; }
    DateSelectionType tempSelectionType() const { return tempSelectionType_; }
    DateSelectionType selectionType() const { return selectionType_; }

    void setStartDate(const std::optional<Timestamp>& value);
    void setEndDate(const std::optional<Timestamp>& value);
    void setTempStartDate(const std::optional<Timestamp>& value);
    void setTempEndDate(const std::optional<Timestamp>& value);
    void setTempSelectionType(DateSelectionType value);
    void setSelectionType(DateSelectionType value);

    // Sets the pending type and its window around the local day start of `now`. Windows are
    // fixed numbers of seconds, not calendar days.
    void updateSelection(DateSelectionType type, const Timestamp& now);
    // Pending start, end and type become the saved ones, in that order.
    void onSaveFilter();
    // `any_time`, or both pending dates present.
    bool isTempSelectionValid() const;
    // The label of the saved window.
    QString stringValueNew() const;
    // A new store holding the same six values, for editing without touching this one.
    std::unique_ptr<CustomDateRange> copyWith() const;

    QString toString() const;

Q_SIGNALS:
    void startDateChanged();
    void endDateChanged();
    void tempStartDateChanged();
    void tempEndDateChanged();
    void tempSelectionTypeChanged();
    void selectionTypeChanged();

private:
    std::optional<Timestamp> startDate_;
    std::optional<Timestamp> endDate_;
    std::optional<Timestamp> tempStartDate_;
    std::optional<Timestamp> tempEndDate_;
    DateSelectionType tempSelectionType_ = DateSelectionType::any_time;
    DateSelectionType selectionType_ = DateSelectionType::any_time;
};

} // namespace zentavo

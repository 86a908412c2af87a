#pragma once

#include "model/reminder.h"

#include <QList>
#include <QMetaType>

// Carried in variants by the views that take or give this record by name (an edited activity's
// schedule, consequence rule, reminders or child). Read back with variantRecord
// (foundation/variant_record.h): the record has no empty form for QVariant::value.
Q_DECLARE_METATYPE(zentavo::Reminder)
Q_DECLARE_METATYPE(QList<zentavo::Reminder>)

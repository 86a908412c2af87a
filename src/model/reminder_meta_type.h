#pragma once

#include "model/record_variant.h"
#include "model/reminder.h"

#include <QList>
#include <QMetaType>

// Reminders travel between the schedule editor and the reminder picker in variants: the list the
// schedule has, and the one reminder picked (read with recordOf).
Q_DECLARE_METATYPE(zentavo::Reminder)
Q_DECLARE_METATYPE(QList<zentavo::Reminder>)

#pragma once

#include "model/calendar.h"

#include <QList>
#include <QMetaType>

// Calendars travel between views in variants: a schedule chosen in one view, handed back to the
// view that opened it. Apart from the record so that only those views read Qt's meta-type code.
Q_DECLARE_METATYPE(zentavo::Calendar)
Q_DECLARE_METATYPE(QList<zentavo::Calendar>)

#pragma once

#include "model/mode_rule.h"
#include "model/record_variant.h"

#include <QMetaType>

// A consequence rule still being edited travels between the activity editor and the schedule
// editor in a variant (read with recordOf).
Q_DECLARE_METATYPE(zentavo::ModeRule)

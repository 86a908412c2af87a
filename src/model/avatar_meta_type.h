#pragma once

#include "model/avatar.h"
#include "model/record_variant.h"

#include <QMetaType>

// An avatar handed to a view opened by name (the scheduled occurrence's assignee), read with
// recordOf.
Q_DECLARE_METATYPE(zentavo::Avatar)

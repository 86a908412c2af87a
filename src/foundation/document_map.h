#pragma once

// DocumentMap is declared beside DocumentValue, being one recursive type with it.
#include "foundation/document_value.h"

#include <QHash>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

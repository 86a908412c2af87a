#pragma once

#include <QString>

// Paths of a family's own collections in the document store.
namespace zentavo::account_path {

// "accounts/<accountId>/<name>": the family's collection `name`.
QString collection(const QString& accountId, const QString& name);

} // namespace zentavo::account_path

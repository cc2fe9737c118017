#pragma once
// The named items a service sends as form fields, in order.

#include "base/FieldTable.h"
#include "framework/observing/Variables.h"

#include <string>
#include <vector>

namespace Quellix {

struct QueryItem {
    std::string Name;
    StringReference Value;

    // The value as it stands: a constant, or the variable's; a reference to a
    // variable that is gone counts as none (the empty text).
    std::string CurrentValue() const;
    // "{0}={1}".
    std::string ToString() const;
};
VORNAK_FIELDS(QueryItem, Name, Value)

struct Query {
    std::vector<QueryItem> QueryItems;

    // The items' text forms joined by "&".
    std::string ToString() const;
};

struct UrlComponents {
    std::string Url;
    Quellix::Query Query;

    // The address with the items, for logs only: Url, "/", "?", then the query.
    std::string FullAddress() const;
};

}  // namespace Quellix

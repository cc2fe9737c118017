#pragma once
// A service's endpoint. No host is built in: the defaults name a host under
// ".invalid", which never resolves, and the service assets give the real one.

#include "base/FieldTable.h"

#include <string>

namespace Quellix {

struct ServiceConfig {
    std::string RootUrl = "services.quellix.invalid";
    std::string ServicePath = "quellixFlights/getData.php";
    std::string Scheme = "https";

    // "{0}://{1}/{2}": the request address.
    std::string ToString() const;
};
VORNAK_FIELDS(ServiceConfig, RootUrl, ServicePath, Scheme)

}  // namespace Quellix

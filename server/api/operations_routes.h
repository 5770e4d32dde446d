#pragma once

#include "api/services.h"
#include "http/router.h"

namespace zorvane::api {

// GET /healthz and GET /metrics (Prometheus text format).
void addOperationsRoutes(http::Router& router, Services& services);

}  // namespace zorvane::api

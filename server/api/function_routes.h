#pragma once

#include "api/services.h"
#include "http/router.h"

namespace zorvane::api {

// POST /v1/functions/{name} with {"data": {...}}, answered {"data": {...}}.
void addFunctionRoutes(http::Router& router, Services& services);

}  // namespace zorvane::api

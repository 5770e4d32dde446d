#pragma once

#include "api/services.h"
#include "http/router.h"

namespace zorvane::api {

// POST /v1/store/get, /v1/store/query and /v1/store/commit.
void addStoreRoutes(http::Router& router, Services& services);

}  // namespace zorvane::api

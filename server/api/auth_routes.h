#pragma once

#include "api/services.h"
#include "http/router.h"

namespace zorvane::api {

// /v1/auth/...: sign-up, sign-in, tokens, sign-in methods, password reset (JSON and the mailed
// link's page), and the id-token verification keys.
void addAuthRoutes(http::Router& router, Services& services);

}  // namespace zorvane::api

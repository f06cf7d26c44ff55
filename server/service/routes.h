// The score service's HTTP routes (score_api.h) on a cpp-httplib server:
// its timeouts and request size limit, the JSON routes, the client's address (the peer, or the one
// a trusted proxy names in X-Forwarded-For) and the answers' headers. The service's main and the
// tests serve the same routes.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "score_api.h"

// Called with every answer of 503 (the service logs the database's error).
using UnavailableHook = std::function<void()>;

void InstallRoutes(httplib::Server& server, ScoreApi& api, const std::string& trusted_proxy,
                   UnavailableHook on_unavailable = {});

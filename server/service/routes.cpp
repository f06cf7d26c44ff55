#include "routes.h"

#include <map>

namespace {

void Answer(const ApiResponse& a, httplib::Response& res) {
  res.status = a.status;
  if (a.retry_after > 0) res.set_header("Retry-After", std::to_string(a.retry_after));
  res.set_header("Cache-Control", "no-store");
  res.set_content(a.body, "application/json");
}

bool JsonBody(const httplib::Request& req) {
  return req.get_header_value("Content-Type").rfind("application/json", 0) == 0;
}

}  // namespace

void InstallRoutes(httplib::Server& server, ScoreApi& api, const std::string& trusted_proxy,
                   UnavailableHook on_unavailable) {
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  server.set_keep_alive_timeout(5);
  // A client (or a proxy's pool) keeps its connection for many requests:
  // the library's default closes it after 5, and each new connection costs
  // both sides a handshake and a thread hand-over.
  server.set_keep_alive_max_count(100);
  // A request of the game is a few hundred bytes, or a score with its
  // replay (score_api.h bounds it).
  server.set_payload_max_length(kMaxRequestBytes);
  // Small answers written in pieces: without this, each waits for the
  // client's delayed acknowledgement (tens of milliseconds).
  server.set_tcp_nodelay(true);

  auto address = [trusted_proxy](const httplib::Request& req) {
    if (!trusted_proxy.empty() && req.remote_addr == trusted_proxy &&
        req.has_header("X-Forwarded-For")) {
      // The proxy appends the address it saw last.
      std::string chain = req.get_header_value("X-Forwarded-For");
      const auto comma = chain.rfind(',');
      if (comma != std::string::npos) chain = chain.substr(comma + 1);
      const auto b = chain.find_first_not_of(' ');
      return b == std::string::npos ? req.remote_addr : chain.substr(b);
    }
    return req.remote_addr;
  };
  auto answer = [on_unavailable](const ApiResponse& a, httplib::Response& res) {
    if (a.status == 503 && on_unavailable) on_unavailable();
    Answer(a, res);
  };
  const ApiResponse not_json{415, R"({"error":"JSON expected"})", 0};

  server.Post("/v1/players", [&api, address, answer, not_json](const httplib::Request& req,
                                                               httplib::Response& res) {
    answer(JsonBody(req) ? api.NewPlayer(req.body, address(req)) : not_json, res);
  });
  server.Post("/v1/scores", [&api, address, answer, not_json](const httplib::Request& req,
                                                              httplib::Response& res) {
    answer(JsonBody(req) ? api.NewScore(req.body, address(req)) : not_json, res);
  });
  server.Get("/v1/rankings",
             [&api, address, answer](const httplib::Request& req, httplib::Response& res) {
               std::map<std::string, std::string> query;
               for (const auto& [k, v] : req.params) {
                 // A parameter given twice is malformed.
                 if (!query.emplace(k, v).second) {
                   return answer({400, R"({"error":"repeated parameter"})", 0}, res);
                 }
               }
               answer(api.Rankings(query, address(req)), res);
             });
  server.Get("/v1/health", [&api, answer](const httplib::Request&, httplib::Response& res) {
    answer(api.Health(), res);
  });
}

// brolm-score-service: the public face of Brolm's shared highscores. It alone
// holds the database account; players talk to it over HTTP (JSON, see
// score_api.h). It keeps nothing between requests but its rate counters, so
// any number of copies can run behind a proxy, which also does TLS.
//
//   brolm-score-service --db INI [--listen ADDR] [--port P] [--url-file FILE]
//                       [--pool N] [--threads N] [--no-rate-limits]
//                       [--id-rate N] [--address-rate N] [--trusted-proxy ADDR]
//                       [--players N] [--replay-queue N]
//
// --db: the database settings (score_db.h); --port 0 (the default) takes a
// free port, written as http://ADDR:PORT to --url-file once it listens;
// --id-rate and --address-rate: submissions per online id and requests per
// address per minute; --trusted-proxy: the address of a proxy whose
// X-Forwarded-For header names the real client; --players: the threads
// that play submitted replays again (default 1: the game's rules run one
// replay at a time in a process, so a second thread only has the next
// replay read while one plays); --replay-queue: how many replays may wait
// for them before a submission is told to come back (503, Retry-After;
// default 8, half the request threads, so that a flood of submissions
// leaves threads to answer rankings). One line per request goes to standard error: time, method,
// path, status, milliseconds (no ids, no addresses), and one for each
// replay refused (its submission and what differed, or that its level is
// recorded under another submission). SIGTERM and SIGINT end it.
#include <httplib.h>
#include <mysql.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "game_verifier.h"
#include "routes.h"
#include "score_api.h"
#include "score_db.h"

namespace {

thread_local std::chrono::steady_clock::time_point request_start;

int Usage() {
  std::cerr << "usage: brolm-score-service --db INI [--listen ADDR] [--port P] [--url-file FILE]\n"
               "         [--pool N] [--threads N] [--no-rate-limits] [--id-rate N]\n"
               "         [--address-rate N] [--trusted-proxy ADDR] [--players N]\n"
               "         [--replay-queue N]\n";
  return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  std::string db_file, listen = "127.0.0.1", url_file, trusted_proxy;
  int port = 0, threads = 16, players = 1, replay_queue = 8;
  ScoreDbSettings db_settings;
  ServiceLimits limits;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](int low, int high) {
      const std::string v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < low || n > high) {
        std::cerr << "brolm-score-service: " << a << " takes a number from " << low << " to "
                  << high << "\n";
        std::exit(2);
      }
      return static_cast<int>(n);
    };
    if (a == "--db") {
      db_file = value();
    } else if (a == "--listen") {
      listen = value();
    } else if (a == "--port") {
      port = number(0, 65535);
    } else if (a == "--url-file") {
      url_file = value();
    } else if (a == "--pool") {
      db_settings.pool_size = number(1, 256);
    } else if (a == "--threads") {
      threads = number(1, 256);
    } else if (a == "--no-rate-limits") {
      limits.enabled = false;
    } else if (a == "--id-rate") {
      limits.id_per_minute = number(1, 1000000);
      limits.id_burst = std::max(limits.id_per_minute, 1.0);
    } else if (a == "--address-rate") {
      limits.address_per_minute = number(1, 1000000);
      limits.address_burst = std::max(limits.address_per_minute / 2, 1.0);
    } else if (a == "--trusted-proxy") {
      trusted_proxy = value();
    } else if (a == "--players") {
      players = number(1, 16);
    } else if (a == "--replay-queue") {
      replay_queue = number(1, 100000);
    } else {
      return Usage();
    }
  }
  if (db_file.empty()) return Usage();
  std::string text, error;
  if (!ReadFile(db_file, text)) {
    std::cerr << "brolm-score-service: cannot read " << db_file << "\n";
    return 1;
  }
  if (!ParseScoreDbSettings(text, db_settings, error)) {
    std::cerr << "brolm-score-service: " << db_file << ": " << error << "\n";
    return 1;
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Replays are played without a display or sound, and the traces the
  // game's rules print on standard output are not the service's log
  // (standard error).
  if (!std::freopen("/dev/null", "w", stdout)) std::cerr << "brolm-score-service: stdout kept\n";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  mysql_library_init(0, nullptr, nullptr);
  {
    ScoreDatabase db(db_settings);
    VerificationPool verification(PlayReplayAgain, players, static_cast<std::size_t>(replay_queue));
    ScoreApi api(db, verification, limits, [](const std::string& line) {
      std::fputs((Now() + " " + line + "\n").c_str(), stderr);
    });
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };

    InstallRoutes(server, api, trusted_proxy, [&db] {
      std::fputs((Now() + " database: " + db.LastError() + "\n").c_str(), stderr);
    });

    // Each request is timed from the moment its head was read (the same
    // thread routes it and logs it).
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      request_start = std::chrono::steady_clock::now();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  request_start)
                            .count();
      char line[160];
      // The route only, no query, no address: nothing that names a player.
      std::snprintf(line, sizeof line, "%s %s %.60s %d %.1fms\n", Now().c_str(), req.method.c_str(),
                    req.path.c_str(), res.status, ms);
      std::fputs(line, stderr);
    });

    int bound = port;
    if (port == 0) {
      bound = server.bind_to_any_port(listen);
    } else if (!server.bind_to_port(listen, port)) {
      bound = -1;
    }
    if (bound <= 0) {
      std::cerr << "brolm-score-service: cannot listen on " << listen << ":" << port << "\n";
      return 1;
    }
    const std::string url = "http://" + listen + ":" + std::to_string(bound);
    if (!url_file.empty()) {
      const std::string tmp = url_file + ".new";
      std::ofstream(tmp) << url << "\n";
      std::rename(tmp.c_str(), url_file.c_str());
    }
    std::cerr << Now() << " listening on " << url << ", database hosts " << db_settings.hosts.size()
              << ", pool " << db_settings.pool_size << ", replay players " << players
              << (limits.enabled ? "" : ", no rate limits") << "\n";
    // SIGTERM and SIGINT are taken by a thread of their own, which stops
    // the server; the other threads never see them.
    std::thread([&server, signals] {
      int sig = 0;
      sigwait(&signals, &sig);
      server.stop();
    }).detach();
    server.listen_after_bind();
    std::cerr << Now() << " stopped\n";
  }
  mysql_library_end();
  return 0;
}

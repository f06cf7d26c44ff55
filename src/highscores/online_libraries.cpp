#include "highscores/online_libraries.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {

// The sonames the game is built against (Debian: libmariadb3, libcurl4).
constexpr const char* kMariaDbFile = "libmariadb.so.3";
constexpr const char* kCurlFile = "libcurl.so.4";

// One library as loaded from one file name: a failed load is not tried
// again. Tables stay where they are for the rest of the run (the clients
// keep pointers to them), and the libraries stay loaded.
template <class Table>
struct Loaded {
  bool ok = false;
  Table table{};
  std::string error;
};

std::mutex mutex;
std::string mariadb_file = kMariaDbFile;
std::string curl_file = kCurlFile;
std::map<std::string, Loaded<MariaDbFunctions>> mariadb_loads;
std::map<std::string, Loaded<CurlFunctions>> curl_loads;

// Resolves the symbols into the table's members in order; false (and the
// first missing name in `error`) when one is missing.
class Resolver {
 public:
  Resolver(const std::string& file, std::string* error) : file_(file), error_(error) {
    // RTLD_LOCAL: their symbols stay theirs; nothing of the game's is
    // looked up in them but through these tables.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      *error_ = "the library " + file + " cannot be loaded" + (why ? std::string(": ") + why : "");
    }
  }
  template <class F>
  void operator()(F& f, const char* name) {
    if (handle_ == nullptr) return;
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr && ok_) {
      *error_ = "the library " + file_ + " has no " + name;
      ok_ = false;
    }
    f = reinterpret_cast<F>(symbol);
  }
  bool Ok() const { return handle_ != nullptr && ok_; }

 private:
  std::string file_;
  std::string* error_;
  void* handle_ = nullptr;
  bool ok_ = true;
};

void Resolve(Resolver& r, MariaDbFunctions& t) {
  r(t.init, "mysql_init");
  r(t.options, "mysql_options");
  r(t.real_connect, "mysql_real_connect");
  r(t.error, "mysql_error");
  r(t.close, "mysql_close");
  r(t.cancel, "mariadb_cancel");
  r(t.stmt_init, "mysql_stmt_init");
  r(t.stmt_close, "mysql_stmt_close");
  r(t.stmt_error, "mysql_stmt_error");
  r(t.stmt_errno, "mysql_stmt_errno");
  r(t.stmt_prepare, "mysql_stmt_prepare");
  r(t.stmt_bind_param, "mysql_stmt_bind_param");
  r(t.stmt_bind_result, "mysql_stmt_bind_result");
  r(t.stmt_execute, "mysql_stmt_execute");
  r(t.stmt_store_result, "mysql_stmt_store_result");
  r(t.stmt_fetch, "mysql_stmt_fetch");
  r(t.stmt_next_result, "mysql_stmt_next_result");
  r(t.stmt_free_result, "mysql_stmt_free_result");
}

void Resolve(Resolver& r, CurlFunctions& t) {
  r(t.global_init, "curl_global_init");
  r(t.easy_init, "curl_easy_init");
  r(t.easy_cleanup, "curl_easy_cleanup");
  r(t.easy_reset, "curl_easy_reset");
  r(t.easy_setopt, "curl_easy_setopt");
  r(t.easy_perform, "curl_easy_perform");
  r(t.easy_getinfo, "curl_easy_getinfo");
  r(t.easy_strerror, "curl_easy_strerror");
  r(t.easy_escape, "curl_easy_escape");
  r(t.free, "curl_free");
  r(t.slist_append, "curl_slist_append");
  r(t.slist_free_all, "curl_slist_free_all");
}

template <class Table>
const Table* Load(std::map<std::string, Loaded<Table>>& loads, const std::string& file,
                  std::string* error) {
  auto [at, fresh] = loads.try_emplace(file);
  Loaded<Table>& l = at->second;
  if (fresh) {
    Resolver r(file, &l.error);
    Resolve(r, l.table);
    l.ok = r.Ok();
  }
  if (!l.ok && error != nullptr) *error = l.error;
  return l.ok ? &l.table : nullptr;
}

}  // namespace

const MariaDbFunctions* MariaDb(std::string* error) {
  std::lock_guard lock(mutex);
  return Load(mariadb_loads, mariadb_file, error);
}

const CurlFunctions* Curl(std::string* error) {
  std::lock_guard lock(mutex);
  return Load(curl_loads, curl_file, error);
}

void SetOnlineLibraryFiles(const std::string& mariadb, const std::string& curl) {
  std::lock_guard lock(mutex);
  mariadb_file = mariadb;
  curl_file = curl;
}

void RestoreOnlineLibraryFiles() {
  SetOnlineLibraryFiles(kMariaDbFile, kCurlFile);
}

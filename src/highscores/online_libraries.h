// The online rankings' libraries, MariaDB Connector/C and libcurl, loaded
// when the rankings are first used instead of when the game starts: with
// what they pull in (TLS, Kerberos, LDAP, SSH, IDN ...) they are about thirty
// shared libraries to map and link, which the main menu's first frame would
// otherwise wait for.
//
// The functions keep the libraries' own types, from their headers. A library
// that cannot be loaded leaves its table null; the clients then fail as when
// the server cannot be reached, with MissingLibrary() set, and the rankings
// window says what is missing.
#pragma once

#include <curl/curl.h>
#include <mysql.h>

#include <string>

struct MariaDbFunctions {
  decltype(&mysql_init) init;
  decltype(&mysql_options) options;
  decltype(&mysql_real_connect) real_connect;
  decltype(&mysql_error) error;
  decltype(&mysql_close) close;
  decltype(&mariadb_cancel) cancel;
  decltype(&mysql_stmt_init) stmt_init;
  decltype(&mysql_stmt_close) stmt_close;
  decltype(&mysql_stmt_error) stmt_error;
  decltype(&mysql_stmt_errno) stmt_errno;
  decltype(&mysql_stmt_prepare) stmt_prepare;
  decltype(&mysql_stmt_bind_param) stmt_bind_param;
  decltype(&mysql_stmt_bind_result) stmt_bind_result;
  decltype(&mysql_stmt_execute) stmt_execute;
  decltype(&mysql_stmt_store_result) stmt_store_result;
  decltype(&mysql_stmt_fetch) stmt_fetch;
  decltype(&mysql_stmt_next_result) stmt_next_result;
  decltype(&mysql_stmt_free_result) stmt_free_result;
};

struct CurlFunctions {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_escape) easy_escape;
  decltype(&curl_free) free;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The functions, the library loaded at the first call (from any thread);
// nullptr when it cannot be, with `error` saying why.
const MariaDbFunctions* MariaDb(std::string* error = nullptr);
const CurlFunctions* Curl(std::string* error = nullptr);

// The file names the libraries are loaded from (their sonames by default),
// for trying a game without one of them. Clients made afterwards use them.
void SetOnlineLibraryFiles(const std::string& mariadb, const std::string& curl);
void RestoreOnlineLibraryFiles();

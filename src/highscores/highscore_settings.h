// Where the online highscores live: the connection settings of the highscore
// server. They come from a settings file and the environment, never from the
// code, and the password is never logged or shown.
//
// The settings file has one "key=value" a line ('#' starts a comment line);
// the keys are host, port, socket, hosts, schema, user and password, or url alone
// for a shared server's score service. The file is
// the first of these that exists:
//   $BROLM_HIGHSCORES_FILE
//   DataFolder + "highscores.ini"                 (a shared server)
//   DataFolder + "highscore-server/client.ini"    (the private server that
//                                                  ./play starts)
// Then the environment variables BROLM_HIGHSCORES_HOST, _PORT, _SOCKET,
// _SCHEMA, _USER, _PASSWORD and _URL replace single values.
#pragma once

#include <string>
#include <vector>

struct HighscoreSettings {
  std::string host = "localhost";  // "localhost" with a socket: the Unix socket
  unsigned port = 3306;
  std::string socket;  // empty: the client library's default socket
  std::string schema = "brolm";
  std::string user = "brolm_game";
  std::string password;
  // Seconds allowed to connect, and to each read and write on the connection.
  unsigned connect_timeout = 3;
  unsigned read_timeout = 4;
  unsigned write_timeout = 4;
  // Several servers to try in turn, "host:port,host:port,..." (the nodes
  // of a cluster): when one cannot be reached the next is used. Empty: host
  // and port alone.
  std::string hosts;
  // The score service of a shared server (http://... or https://...): when
  // set, the game talks to it over HTTP and the database settings above are
  // not used (highscore_http.h).
  std::string url;
  std::string source;  // the settings file read, or "" (for the log)
};

// Reads "key=value" lines into s; unknown keys and malformed lines are
// skipped. A port that is not a number from 1 to 65535 keeps the old value.
void ParseHighscoreSettings(const std::string& text, HighscoreSettings& s);

// One server of a hosts= list.
struct HighscoreHost {
  std::string host;
  unsigned port = 3306;
};

// The servers of a list "host:port,host:port,..." (3306 where an item names
// no port), in order. Items that do not read as a server (an empty host, a
// port that is not a number from 1 to 65535) are left out; the first of them
// goes to *unreadable when it is given.
std::vector<HighscoreHost> ParseHostList(const std::string& list,
                                         std::string* unreadable = nullptr);

// The settings the game uses, from the files and the environment above.
HighscoreSettings LoadHighscoreSettings();

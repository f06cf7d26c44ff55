#include "app/debug_log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

std::atomic<std::size_t> file_limit = T_DebugLog::kDefaultFileLimit;
std::size_t text_limit = T_DebugLog::kDefaultTextLimit;

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "…/DebugLog.txt" -> "…/DebugLog.old.txt".
std::string OldPath(const std::string& path) {
  const std::size_t dot = path.rfind(".txt");
  return dot == std::string::npos ? path + ".old" : path.substr(0, dot) + ".old.txt";
}

// One piece of work for the writer: text for the end of a file, or, when
// `fresh`, the whole new content of it.
struct Chunk {
  std::string path;
  std::string text;
  bool fresh = false;
};

// Writes the queued chunks in the order they came, on its own thread. The
// writer lives until the program ends: its destructor writes what is still
// queued (also after std::exit), and a chunk that comes after that is
// written at once by the caller.
class Writer {
 public:
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Push(Chunk chunk) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      Write(chunk);
      return;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    queue_.push_back(std::move(chunk));
    ++pushed_;
    wake_.notify_all();
  }

  // Waits until everything pushed so far is written.
  void Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = pushed_;
    done_.wait(lock, [&] { return written_ >= target || !thread_.joinable(); });
  }

  // Failed writes since the last call.
  int TakeFailures() {
    std::lock_guard lock(mutex_);
    const int n = failures_;
    failures_ = 0;
    return n;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to write
      std::deque<Chunk> batch;
      batch.swap(queue_);
      lock.unlock();
      // Neighbouring chunks for the same file become one write, as long as
      // it stays within the file's bound.
      int failed = 0;
      while (!batch.empty()) {
        Chunk chunk = std::move(batch.front());
        batch.pop_front();
        while (!batch.empty() && !batch.front().fresh && batch.front().path == chunk.path &&
               chunk.text.size() + batch.front().text.size() <= file_limit) {
          chunk.text += batch.front().text;
          batch.pop_front();
        }
        if (!Write(chunk)) ++failed;
      }
      lock.lock();
      failures_ += failed;
      written_ = pushed_ - queue_.size();
      done_.notify_all();
    }
  }

  // Called by the writer thread only, or by the caller once it has stopped.
  bool Write(const Chunk& chunk) {
    if (chunk.path != path_ || chunk.fresh) {
      path_ = chunk.path;
      size_ = chunk.fresh ? 0 : platform::FileSize(path_);
    }
    if (chunk.fresh) {
      size_ = chunk.text.size();
      return platform::WriteFilePlain(path_, Bytes(chunk.text));
    }
    if (size_ > 0 && size_ + chunk.text.size() > file_limit) {
      // The file is full: it becomes the old one, and a new one starts.
      platform::RenameFile(path_, OldPath(path_));
      size_ = 0;
    }
    size_ += chunk.text.size();
    return platform::AppendToFile(path_, Bytes(chunk.text));
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Chunk> queue_;
  std::uint64_t pushed_ = 0;
  std::uint64_t written_ = 0;
  int failures_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  // The writer thread's own: the file it last wrote and that file's size.
  std::string path_;
  std::uint64_t size_ = 0;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

std::string& LogText() {
  static std::string text;
  return text;
}

// The file the log has been started in this run (empty: none yet).
std::string& StartedPath() {
  static std::string path;
  return path;
}

// Queues `entry` for the file of the current data folder. The first write
// into a folder carries the whole log so far, so the file starts with the
// entries made before the folder was known.
void Queue(const std::string& entry) {
  if (DataFolder.empty()) return;  // kept in memory until the folder is known
  const std::string path = DataFolder + "DebugLog.txt";
  if (StartedPath() != path) {
    StartedPath() = path;
    TheWriter().Push({path, LogText(), true});
  } else {
    TheWriter().Push({path, entry, false});
  }
}

// Tells the player about the first failed write; later ones go only to the
// terminal, so an unwritable folder does not stop every start-up step with
// a box.
void ReportFailures() {
  static bool told = false;
  for (int n = TheWriter().TakeFailures(); n > 0; --n) {
    if (!told) {
      told = true;
      platform::ShowMessageBox("Brolm", "Unable to save DebugLog", true);
    } else {
      std::fprintf(stderr, "Unable to save DebugLog\n");
    }
  }
}

}  // namespace

void T_DebugLog::NewPrint(const std::string& text) {
  std::string& log = LogText();
  const std::string entry = text + " | \n";
  log += entry;
  if (log.size() > text_limit) {
    // Drop the oldest lines down to three quarters of the limit, so that
    // trimming happens once in a while and not at every entry.
    // An entry longer than that alone is kept whole.
    const std::size_t keep_from = log.size() - text_limit * 3 / 4;
    const std::size_t line_end = log.find('\n', keep_from - 1);
    const std::size_t last_entry = log.size() - entry.size();
    log.erase(0, line_end == std::string::npos ? last_entry : std::min(line_end + 1, last_entry));
  }
  Queue(entry);
  ReportFailures();
}

void T_DebugLog::ClearLog() {
  LogText().clear();
  StartedPath().clear();
}

void T_DebugLog::SaveLog() {
  Queue("");
  TheWriter().Flush();
  ReportFailures();
}

const std::string& T_DebugLog::Text() {
  return LogText();
}

std::size_t T_DebugLog::FileLimit() {
  return file_limit;
}

std::size_t T_DebugLog::TextLimit() {
  return text_limit;
}

void T_DebugLog::SetLimits(std::size_t file_bytes, std::size_t text_bytes) {
  TheWriter().Flush();
  file_limit = file_bytes;
  text_limit = text_bytes;
}

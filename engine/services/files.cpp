// Files and folders over POSIX, with line streams that read and write one byte
// per character, and the temporary-file-and-rename write for files that matter.
#include "engine/services/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "engine/services/host.h"

namespace {

struct StreamRecord {
  std::FILE* file = nullptr;  // null for memory streams
  std::string memory;
  size_t memoryPos = 0;
  bool writing = false;
};

struct FileState {
  std::map<int, std::unique_ptr<StreamRecord>> streams;
  int nextStream = 1;
  FileHooks hooks;
};

FileHooks DefaultHooks() {
  FileHooks h;
  h.read = [](int fd, char* data, long size) -> long { return ::read(fd, data, size); };
  h.write = [](int fd, const char* data, long size) -> long { return ::write(fd, data, size); };
  h.fsync = [](int fd) { return ::fsync(fd); };
  h.rename = [](const char* from, const char* to) { return std::rename(from, to); };
  return h;
}

FileState& Files() {
  static FileState state{{}, 1, DefaultHooks()};
  return state;
}

StreamRecord* Find(Stream stream) {
  auto it = Files().streams.find(stream);
  return it == Files().streams.end() ? nullptr : it->second.get();
}

Stream Add(std::unique_ptr<StreamRecord> record) {
  FileState& f = Files();
  int id = f.nextStream++;
  f.streams[id] = std::move(record);
  return id;
}

// Reads one byte, or -1 at the end.
int GetByte(StreamRecord& s) {
  if (!s.file) return s.memoryPos < s.memory.size() ? static_cast<unsigned char>(s.memory[s.memoryPos++]) : -1;
  int ch = std::fgetc(s.file);
  return ch == EOF ? -1 : ch;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

int FileType(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return 1;
}

int ChangeDir(const std::string& path) { return ::chdir(path.c_str()) == 0 ? 1 : 0; }

std::string CurrentDir() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

bool ReadAllBytes(const std::string& path, std::string& out, std::string* why) {
  out.clear();
  auto fail = [&](int err) {
    if (why) *why = std::strerror(err);
    out.clear();
    return false;
  };
  const int type = FileType(path);
  if (type != 1) return fail(type == 2 ? EISDIR : ENOENT);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  char buf[65536];
  for (;;) {
    errno = 0;
    const long n = Files().hooks.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno ? errno : EIO;
      ::close(fd);
      return fail(err);
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

std::string ResolvedPath(const std::string& path) {
  std::string at = path;
  // A bounded walk: a loop of links ends like the system's own lookup would.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char target[4096];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) return at;
    const std::string next(target, size_t(n));
    const size_t slash = at.find_last_of('/');
    at = next[0] == '/' || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
  }
  return at;
}

Stream ReadFile(const std::string& path) {
  if (FileType(path) != 1) return 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  auto record = std::make_unique<StreamRecord>();
  record->file = f;
  return Add(std::move(record));
}

Stream WriteFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  auto record = std::make_unique<StreamRecord>();
  record->file = f;
  record->writing = true;
  return Add(std::move(record));
}

Stream ReadMemory(const std::string& bytes) {
  auto record = std::make_unique<StreamRecord>();
  record->memory = bytes;
  return Add(std::move(record));
}

std::string_view NextLineOf(std::string_view bytes, size_t& pos) {
  // Found with memchr, not byte by byte.
  const char* at = bytes.data() + std::min(pos, bytes.size());
  const char* end = bytes.data() + bytes.size();
  if (at == end) return {};
  const char* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
  const char* stop = lf ? lf : end;
  if (const void* zero = std::memchr(at, 0, size_t(stop - at))) stop = static_cast<const char*>(zero);
  pos = size_t(stop - bytes.data()) + (stop < end ? 1 : 0);
  return std::string_view(at, size_t(stop - at));
}

std::string ReadLine(Stream stream) {
  StreamRecord* s = Find(stream);
  std::string line;
  if (!s || s->writing) return line;
  if (!s->file) {
    line = NextLineOf(s->memory, s->memoryPos);
    if (line.find('\r') != std::string::npos) std::erase(line, '\r');
    return line;
  }
  for (;;) {
    int ch = GetByte(*s);
    if (ch < 0 || ch == '\n' || ch == 0) break;
    if (ch == '\r') continue;
    line.push_back(static_cast<char>(ch));
  }
  return line;
}

void WriteBytes(Stream stream, const std::string& bytes) {
  StreamRecord* s = Find(stream);
  if (!s || !s->writing || !s->file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), s->file);
}

void WriteLine(Stream stream, const std::string& text) { WriteBytes(stream, text + "\r\n"); }

int Eof(Stream stream) {
  StreamRecord* s = Find(stream);
  if (!s) return 1;
  if (!s->file) return s->memoryPos >= s->memory.size() ? 1 : 0;
  if (s->writing) return 1;
  int ch = std::fgetc(s->file);
  if (ch == EOF) return 1;
  std::ungetc(ch, s->file);
  return 0;
}

bool FlushStream(Stream stream) {
  StreamRecord* s = Find(stream);
  if (!s || !s->file) return s != nullptr;
  return std::fflush(s->file) == 0 && !std::ferror(s->file);
}

void CloseStream(Stream stream) {
  auto it = Files().streams.find(stream);
  if (it == Files().streams.end()) return;
  if (it->second->file) std::fclose(it->second->file);
  Files().streams.erase(it);
}

namespace {

// Removes "<path>.<pid>.tmp" files whose process is gone: a copy killed in the
// middle of a save leaves its temporary file behind. One whose process still
// runs may be a save in progress, and stays.
void RemoveLeftTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
      ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool AtomicWrite(const std::string& named, const std::string& data, std::string* why,
                 const std::string& backupPath) {
  FileHooks& hooks = Files().hooks;
  const std::string path = ResolvedPath(named);
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  auto fail = [&](const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno ? errno : EIO);
    ::unlink(temp.c_str());
    return false;
  };
  errno = 0;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + temp);
  long done = 0, size = static_cast<long>(data.size());
  while (done < size) {
    errno = 0;
    long n = hooks.write(fd, data.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 && errno == 0) errno = ENOSPC;
      int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("cannot write " + temp);
    }
    done += n;
  }
  errno = 0;
  if (hooks.fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("cannot sync " + temp);
  }
  if (::close(fd) != 0) return fail("cannot close " + temp);
  if (!backupPath.empty() && FileType(path) == 1) {
    // A hard link keeps the old file under the backup name without a moment
    // in which path is missing.
    ::unlink(backupPath.c_str());
    if (::link(path.c_str(), backupPath.c_str()) != 0) {
      std::string old;
      if (ReadAllBytes(path, old)) AtomicWrite(backupPath, old, nullptr, "");
    }
  }
  errno = 0;
  if (hooks.rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp);
  RemoveLeftTemps(path);
  HostFileSaved(path);
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool LockFile(const std::string& path, FileLock& lock, std::string* why) {
  lock.path = ResolvedPath(path) + ".lock";
  for (;;) {
    lock.fd = ::open(lock.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd < 0) {
      if (why) *why = "cannot create " + lock.path + ": " + std::strerror(errno);
      return false;
    }
    // Another copy holds it only while it saves; one that holds it far longer
    // is stuck, and waiting for it would freeze this game too.
    int tries = 0;
    while (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || ++tries > 1000) {
        const int err = errno == EINTR ? EWOULDBLOCK : errno;
        ::close(lock.fd);
        lock.fd = -1;
        if (why) *why = "cannot lock " + lock.path + ": " + std::strerror(err);
        return false;
      }
      ::usleep(10000);
    }
    // The holder before us may have removed the file after we opened it; a
    // lock on a removed file guards nothing, so take the one now in its place.
    struct stat held, named;
    if (::fstat(lock.fd, &held) == 0 && ::stat(lock.path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      HostBeginSave(ResolvedPath(path));
      return true;
    }
    ::close(lock.fd);
  }
}

void UnlockFile(FileLock& lock) {
  if (lock.fd < 0) return;
  HostEndSave(lock.path.substr(0, lock.path.size() - std::strlen(".lock")));
  // Removed while still held, so that no one can lock it in between.
  ::unlink(lock.path.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

FileHooks& GetFileHooks() { return Files().hooks; }
void ResetFileHooks() { Files().hooks = DefaultHooks(); }

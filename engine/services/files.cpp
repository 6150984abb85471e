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
#include <chrono>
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

bool PathIsMissing(const std::string& path) {
  struct stat st;
  if (path.empty()) return true;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (!S_ISLNK(st.st_mode)) return false;
  return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool ReadAllBytes(const std::string& path, std::string& out, std::string* why) {
  out.clear();
  auto failWith = [&](const std::string& reason) {
    if (why) *why = reason;
    out.clear();
    return false;
  };
  auto fail = [&](int err) { return failWith(std::strerror(err)); };
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return fail(path.empty() ? ENOENT : errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  // Looked at before opening: opening a FIFO waits for a writer, and a device
  // may act on being opened.
  if (!S_ISREG(st.st_mode)) return failWith("not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  // What was opened may not be what was looked at a moment before.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failWith("not a regular file");
  }
  if (st.st_size > kMaxReadBytes) {
    ::close(fd);
    return fail(EFBIG);
  }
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
    if (long(out.size()) > kMaxReadBytes) {  // it grows while read
      ::close(fd);
      return fail(EFBIG);
    }
  }
  ::close(fd);
  return true;
}

std::string NotPlainText(std::string_view bytes) {
  auto startsWith = [bytes](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // UTF-32's little-endian mark begins with UTF-16's, so it is asked first.
  if (startsWith({"\0\0\xFE\xFF", 4}) || startsWith({"\xFF\xFE\0\0", 4})) return "UTF-32 text";
  if (startsWith("\xFE\xFF") || startsWith("\xFF\xFE")) return "UTF-16 text";
  if (std::memchr(bytes.data(), 0, bytes.size())) return "binary content";
  // A stray control character is a slip of an editor; many make no text.
  size_t controls = 0;
  for (const unsigned char c : bytes) controls += c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
  return controls * 100 > bytes.size() ? "binary content" : "";
}

std::vector<std::string_view> TextLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  const char* const data = bytes.data();
  const char* const end = data + bytes.size();
  const char* at = data + (bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
  do {
    // Found with memchr, not byte by byte: a line ends at the first LF, CR or zero byte.
    const char* stop = at == end ? end : static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    if (!stop) stop = end;
    if (const void* cr = std::memchr(at, '\r', size_t(stop - at))) stop = static_cast<const char*>(cr);
    if (const void* zero = std::memchr(at, 0, size_t(stop - at))) stop = static_cast<const char*>(zero);
    lines.emplace_back(at, size_t(stop - at));
    if (stop == end) break;
    at = stop + (stop[0] == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
  } while (at < end);
  return lines;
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
  struct stat st;
  // Only a regular file: a FIFO would hold the game until someone writes to it.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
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

namespace {

// Writes all of data to fd through the hooks; errno set on failure.
bool WriteAll(int fd, const std::string& data) {
  long done = 0, size = static_cast<long>(data.size());
  while (done < size) {
    errno = 0;
    const long n = Files().hooks.write(fd, data.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 && errno == 0) errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

// Closes fd keeping the errno of the failure that made us close it.
void CloseAfterFailure(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

// Permission bits say no write for this user, or say no write at all (which
// root would ignore, but the player meant it).
bool MayWrite(const std::string& path, const struct stat& st) {
  return ::access(path.c_str(), W_OK) == 0 && (st.st_mode & 0222) != 0;
}

// Puts old back at the start of fd and cuts the file to it, keeping errno.
// The old bytes go into room the file already has, so a disk too full for the
// new ones still takes them; they are written directly, not through the
// hooks, which stand for what stopped the new bytes.
void PutBack(int fd, const std::string& old) {
  const int saved = errno;
  size_t done = 0;
  while (done < old.size()) {
    const ssize_t n = ::pwrite(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  if (done == old.size() && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0) ::fsync(fd);
  errno = saved;
}

// A shared folder takes no new file, but the player's own file can still be
// rewritten: whole, cut to its new length, then synced. A write that fails on
// the way (a full disk) puts the old bytes back, so a failed save leaves the
// file as it was; only a crash in between could leave a mix, so this is the
// way only when there is no other.
bool RewriteInPlace(const std::string& path, const std::string& data, std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno ? errno : EIO);
    return false;
  };
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + path);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return fail("cannot rewrite " + path);
  }
  std::string old, readWhy;
  if (!ReadAllBytes(path, old, &readWhy)) {
    ::close(fd);
    if (why) *why = "cannot read " + path + ": " + readWhy;
    return false;
  }
  if (!WriteAll(fd, data) || ::ftruncate(fd, static_cast<off_t>(data.size())) != 0) {
    PutBack(fd, old);
    CloseAfterFailure(fd);
    return fail("cannot write " + path);
  }
  errno = 0;
  if (Files().hooks.fsync(fd) != 0) {
    PutBack(fd, old);
    CloseAfterFailure(fd);
    return fail("cannot sync " + path);
  }
  if (::close(fd) != 0) return fail("cannot close " + path);
  return true;
}

// Keeps the file at path as backupPath: a hard link keeps the old file under
// the backup name without a moment in which path is missing.
void KeepBackup(const std::string& path, const std::string& backupPath) {
  if (backupPath.empty() || FileType(path) != 1) return;
  ::unlink(backupPath.c_str());
  if (::link(path.c_str(), backupPath.c_str()) != 0) {
    std::string old;
    if (ReadAllBytes(path, old)) AtomicWrite(backupPath, old, nullptr, "", path);
  }
}

}  // namespace

bool AtomicWrite(const std::string& named, const std::string& data, std::string* why,
                 const std::string& backupPath, const std::string& modeOf) {
  FileHooks& hooks = Files().hooks;
  const std::string path = ResolvedPath(named);
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  auto fail = [&](const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno ? errno : EIO);
    ::unlink(temp.c_str());
    return false;
  };
  struct stat old;
  errno = 0;
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return fail("cannot replace " + path);
  if (exists && S_ISLNK(old.st_mode)) {  // links still, after the walk: a loop
    errno = ELOOP;
    return fail("cannot replace " + named);
  }
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, a FIFO, a folder: never the player's file, so never replaced
    // (a link to /dev/null is how some turn a file off).
    if (why) *why = "will not replace " + path + ": not a regular file";
    return false;
  }
  if (exists && !MayWrite(path, old)) {
    errno = EACCES;
    return fail("will not replace read-only " + path);
  }
  // Made private at first, then given the old file's mode: a private file is
  // never readable by others on its way.
  struct stat like = old;
  const bool hasLike = exists || (!modeOf.empty() && ::stat(modeOf.c_str(), &like) == 0 && S_ISREG(like.st_mode));
  errno = 0;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, hasLike ? 0600 : 0644);
  if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) {
    KeepBackup(path, backupPath);
    return RewriteInPlace(path, data, why);
  }
  if (fd < 0) return fail("cannot create " + temp);
  if (hasLike) {
    // The owner first: a change of owner may clear the mode's special bits.
    // Only root may give a file away; a group of ours is still kept.
    if ((like.st_uid != ::geteuid() || like.st_gid != ::getegid()) &&
        ::fchown(fd, like.st_uid, like.st_gid) != 0 && like.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    }
    ::fchmod(fd, like.st_mode & 07777);
  }
  if (!WriteAll(fd, data)) {
    CloseAfterFailure(fd);
    return fail("cannot write " + temp);
  }
  errno = 0;
  if (hooks.fsync(fd) != 0) {
    CloseAfterFailure(fd);
    return fail("cannot sync " + temp);
  }
  if (::close(fd) != 0) return fail("cannot close " + temp);
  KeepBackup(path, backupPath);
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

namespace {

// The lock file, opened, or -1 with why it cannot serve.
int OpenLockFile(const std::string& path, std::string& whyNot) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Another user's lock file can still be locked through a read-only handle.
  if (fd < 0 && (errno == EACCES || errno == EPERM))
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    whyNot = path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    whyNot = path + ": not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool LockFile(const std::string& path, FileLock& lock, std::string* why, int waitMs) {
  const std::string file = ResolvedPath(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  lock = FileLock();
  for (;;) {
    lock.path = file + ".lock";
    lock.removable = true;
    lock.fd = OpenLockFile(lock.path, lock.fallback);
    if (lock.fd < 0) {
      // A lock file that cannot be used would stop every save for good; the
      // folder is there whenever the file is.
      lock.path = FolderOf(file);
      lock.removable = false;
      lock.fd = ::open(lock.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock.fd < 0) {
        if (why) *why = "cannot lock " + lock.path + ": " + std::strerror(errno);
        return false;
      }
    }
    // Another copy holds it only while it saves. The wait is short: a game
    // waiting for it would stop its frames, and the save can be tried again.
    while (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err == EINTR) continue;
      if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        ::close(lock.fd);
        lock.fd = -1;
        lock.busy = err == EWOULDBLOCK;
        if (why) *why = "cannot lock " + lock.path + ": " + std::strerror(err);
        return false;
      }
      ::usleep(1000);
    }
    // The holder before us may have removed the file after we opened it; a
    // lock on a removed file guards nothing, so take the one now in its place.
    struct stat held, named;
    if (!lock.removable ||
        (::fstat(lock.fd, &held) == 0 && ::stat(lock.path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino)) {
      lock.file = file;
      HostBeginSave(file);
      return true;
    }
    ::close(lock.fd);
  }
}

void UnlockFile(FileLock& lock) {
  if (lock.fd < 0) return;
  HostEndSave(lock.file);
  // Removed while still held, so that no one can lock it in between.
  if (lock.removable) ::unlink(lock.path.c_str());
  ::close(lock.fd);
  lock.fd = -1;
}

FileHooks& GetFileHooks() { return Files().hooks; }
void ResetFileHooks() { Files().hooks = DefaultHooks(); }

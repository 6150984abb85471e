// Files and folders: existence tests, the current folder, line-based text
// streams, and the safe way to replace a file the player cares about.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// 0 nothing there, 1 a file, 2 a folder.
int FileType(const std::string& path);
// Relative paths resolve against the current folder; 1 on success.
int ChangeDir(const std::string& path);
std::string CurrentDir();
// True when nothing is at path, or path is a link to nothing: a file that may
// be created. A link loop, a folder or a device is not missing.
bool PathIsMissing(const std::string& path);
// The most ReadAllBytes takes: no file of the game comes near it, and an
// endless one (a growing log, a device behind a link) must not eat the memory.
constexpr long kMaxReadBytes = 64L << 20;
// Whole file as bytes; false when it cannot be read (a missing file, anything
// but a regular file, a file over kMaxReadBytes, no permission, an I/O error),
// with the reason in why. It never blocks: a FIFO is refused, not opened for good.
bool ReadAllBytes(const std::string& path, std::string& out, std::string* why = nullptr);
// Why bytes cannot be a text file the game wrote or an editor saved (a UTF-16
// or UTF-32 byte-order mark, binary content); empty when they can.
std::string NotPlainText(std::string_view bytes);
// The lines of a text file as views into bytes: a UTF-8 byte-order mark is
// skipped, and CR, LF and CR LF each end a line (so does a zero byte), so a
// file from any editor splits the same. Always at least one line.
std::vector<std::string_view> TextLines(std::string_view bytes);
// The file a path names after following symbolic links (the path itself when
// it is not a link): the file to replace so that a link stays a link.
std::string ResolvedPath(const std::string& path);

// Text streams. 0 means no stream.
using Stream = int;
Stream ReadFile(const std::string& path);
// Creates or replaces the file and writes as it goes (used for the debug log).
Stream WriteFile(const std::string& path);
// Next line: bytes up to LF, a zero byte or the end; CR bytes are dropped.
std::string ReadLine(Stream stream);
// Writes each character as one byte, then CR LF.
void WriteLine(Stream stream, const std::string& text);
// Writes the bytes as they are.
void WriteBytes(Stream stream, const std::string& bytes);
int Eof(Stream stream);
// False when the stream could not write everything so far.
bool FlushStream(Stream stream);
void CloseStream(Stream stream);
// A stream over text in memory (tests and parsers of in-memory data).
Stream ReadMemory(const std::string& bytes);
// The line of bytes that starts at pos, as ReadLine finds it (up to LF, a zero
// byte or the end) but with its CR bytes still in; pos moves past its end.
std::string_view NextLineOf(std::string_view bytes, size_t& pos);

// Replaces path with data so that a crash or failure at any moment leaves
// either the old file or the new one, never a mix, and no temporary behind:
// write a temporary named after path and this process (so that two copies of
// the game never write the same one), fsync, rename over path, fsync the
// folder. A symbolic link is followed: the file it names is replaced in its
// own folder and the link stays. Only a regular file is replaced (a device,
// a FIFO or a link loop is refused), and only one this process may write: a
// read-only file stays. The new file keeps the old one's mode, and its owner
// and group where the process may set them; a new file takes modeOf's mode
// when that file exists. Where the folder takes no new file but the file is
// writable (a shared folder), the file is rewritten in place, whole, then synced.
// With backupPath the replaced file is kept as backupPath first.
// Returns true on success; on failure why says what failed.
bool AtomicWrite(const std::string& path, const std::string& data, std::string* why = nullptr,
                 const std::string& backupPath = "", const std::string& modeOf = "");

// An advisory lock shared between processes, on "path.lock" beside the file
// path names (after links). When that lock file cannot be used (a folder of
// that name, one this user may not open) the folder is locked instead, and
// fallback says why. Waits at most waitMs for another holder; false with the
// reason (busy is set) when the lock is not had in time, or when nothing can
// be locked. UnlockFile removes the lock file.
struct FileLock {
  int fd = -1;
  std::string path;
  bool removable = false;  // a lock file of ours, removed when unlocked
  bool busy = false;       // another process held it for the whole wait
  std::string fallback;    // why the folder was locked instead of the lock file
  std::string file;        // the file whose save the lock guards
};
bool LockFile(const std::string& path, FileLock& lock, std::string* why = nullptr, int waitMs = 0);
void UnlockFile(FileLock& lock);

// The seam that tests use to make reads and writes fail (an I/O error, a full
// disk, a failing rename): ReadAllBytes and AtomicWrite go through these.
// Reset with ResetFileHooks().
struct FileHooks {
  // Reads from fd like ::read (ReadAllBytes); returns bytes read, 0 at the end, or -1.
  std::function<long(int fd, char* data, long size)> read;
  // Writes bytes to fd; returns bytes written or -1 (errno set).
  std::function<long(int fd, const char* data, long size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(const char* from, const char* to)> rename;
};
FileHooks& GetFileHooks();
void ResetFileHooks();

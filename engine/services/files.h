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
// Whole file as bytes; false when it cannot be read (a missing file, a folder,
// no permission, an I/O error), with the reason in why.
bool ReadAllBytes(const std::string& path, std::string& out, std::string* why = nullptr);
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
// own folder and the link stays.
// With keepBackup the replaced file is kept as backupPath first.
// Returns true on success; on failure why says what failed.
bool AtomicWrite(const std::string& path, const std::string& data, std::string* why = nullptr,
                 const std::string& backupPath = "");

// An advisory lock shared between processes, on "path.lock" beside the file
// path names (after links). Waits up to ten seconds for it; false with the
// reason when the lock file cannot be made or the lock is not had in time.
// UnlockFile removes the lock file.
struct FileLock {
  int fd = -1;
  std::string path;
};
bool LockFile(const std::string& path, FileLock& lock, std::string* why = nullptr);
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

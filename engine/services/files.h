// Files and folders: existence tests, the current folder, line-based text
// streams, and the safe way to replace a file the player cares about.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 0 nothing there, 1 a file, 2 a folder.
int FileType(const std::string& path);
// Relative paths resolve against the current folder; 1 on success.
int ChangeDir(const std::string& path);
std::string CurrentDir();
// Whole file as bytes; false when it cannot be read.
bool ReadAllBytes(const std::string& path, std::string& out);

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
void FlushStream(Stream stream);
void CloseStream(Stream stream);
// A stream over text in memory (tests and parsers of in-memory data).
Stream ReadMemory(const std::string& bytes);

// Replaces path with data so that a crash or failure at any moment leaves
// either the old file or the new one, never a mix, and no temporary behind:
// write "path.tmp", flush, fsync, rename over path, fsync the folder.
// With keepBackup the replaced file is kept as backupPath first.
// Returns true on success; on failure why says what failed.
bool AtomicWrite(const std::string& path, const std::string& data, std::string* why = nullptr,
                 const std::string& backupPath = "");

// The seam that tests use to make writes fail (a full disk, a failing rename):
// every call of AtomicWrite goes through these. Reset with ResetFileHooks().
struct FileHooks {
  // Writes bytes to fd; returns bytes written or -1 (errno set).
  std::function<long(int fd, const char* data, long size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(const char* from, const char* to)> rename;
};
FileHooks& GetFileHooks();
void ResetFileHooks();

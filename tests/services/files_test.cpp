/*
 * Checks the file service against real files in a fresh temporary directory: line splitting
 * through an in-memory stream, WriteLine output read back byte for byte, file type queries, and
 * AtomicWrite. AtomicWrite is expected to remove leftover temporaries named path.pid.tmp whose
 * process has ended. It must also leave the old file and no temporary behind when a write or the
 * final rename fails, which the fault hooks bring about.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/services/files.h"
#include "tests/support/file_faults.h"

namespace {

// Brackets each line so empty lines still show. The do-while reads once before testing Eof, which
// is why empty input gives "[]".
std::string ReadAllLines(const std::string& bytes) {
  Stream s = ReadMemory(bytes);
  std::string joined;
  do {
    joined += "[" + ReadLine(s) + "]";
  } while (!Eof(s));
  CloseStream(s);
  return joined;
}

// Creates a new directory from the mkdtemp template, and deletes it with its contents when the
// test ends.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/zanku-files-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

}  // namespace

TEST(Files, ReadLineSplitsLikeTheEngine) {
  // Both "\r\n" and a lone "\n" end a line, and a trailing newline adds no empty line.
  EXPECT_EQ(ReadAllLines("a\r\nb\r\n"), "[a][b]");
  EXPECT_EQ(ReadAllLines("a\nb"), "[a][b]");          // no final newline
  EXPECT_EQ(ReadAllLines(std::string("a\0b\n", 4)), "[a][b]");  // a zero byte ends a line
  EXPECT_EQ(ReadAllLines(""), "[]");                  // one read even from nothing
  EXPECT_EQ(ReadAllLines("x\r\r\ny"), "[x][y]");
}

TEST(Files, WriteLineEndsWithCrLfAndRoundTrips) {
  TempDir dir;
  std::string path = dir.path + "/t.txt";
  Stream w = WriteFile(path);
  ASSERT_NE(w, 0);
  WriteLine(w, "one");
  WriteLine(w, std::string("\xe9t\xe9", 3));
  CloseStream(w);
  std::string bytes;
  ASSERT_TRUE(ReadAllBytes(path, bytes));
  EXPECT_EQ(bytes, std::string("one\r\n\xe9t\xe9\r\n"));
  // FileType answers 1 for a file, 2 for a directory and 0 when nothing is there.
  EXPECT_EQ(FileType(path), 1);
  EXPECT_EQ(FileType(dir.path), 2);
  EXPECT_EQ(FileType(dir.path + "/none"), 0);
}

TEST(Files, AtomicWriteClearsTheTemporaryFilesOfKilledCopies) {
  TempDir dir;
  const std::string path = dir.path + "/scores.dat";
  // The child exits at once, so once waitpid reaps it, its id belongs to no running process.
  const pid_t gone = fork();  // a process id whose process has ended
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  // Only a leftover whose pid has ended and whose base name is this path should go. The parent's
  // pid is alive, and Setup.ini belongs to another file.
  const std::string killed = path + "." + std::to_string(gone) + ".tmp";
  const std::string running = path + "." + std::to_string(getppid()) + ".tmp";
  const std::string otherFile = dir.path + "/Setup.ini." + std::to_string(gone) + ".tmp";
  for (const std::string& left : {killed, running, otherFile}) std::ofstream(left) << "half a save";
  ASSERT_TRUE(AtomicWrite(path, "new"));
  EXPECT_EQ(FileType(killed), 0);
  EXPECT_EQ(FileType(running), 1);  // may be another copy saving right now
  EXPECT_EQ(FileType(otherFile), 1);
}

TEST(Files, AtomicWriteKeepsTheOldFileWhenAWriteFails) {
  TempDir dir;
  std::string path = dir.path + "/scores.dat";
  ASSERT_TRUE(AtomicWrite(path, "old contents"));
  std::string big(10000, 'n');
  // Failures at byte 0, byte 1, the 4096 boundary and the last of the 10000 bytes cover a write
  // cut before, inside and at its very end.
  for (long failAt : {0L, 1L, 4096L, 9999L}) {
    FailWritesAfter(failAt, ENOSPC);
    std::string why;
    EXPECT_FALSE(AtomicWrite(path, big, &why, path + ".bak")) << "failing at " << failAt;
    EXPECT_NE(why.find("write"), std::string::npos) << why;
    ResetFileHooks();
    std::string now;
    ASSERT_TRUE(ReadAllBytes(path, now));
    EXPECT_EQ(now, "old contents") << "failing at " << failAt;
    // After each failed write, this process's own temporary must be gone.
    EXPECT_EQ(FileType(path + "." + std::to_string(getpid()) + ".tmp"), 0);
  }
  // Every write now succeeds and only the rename fails, yet the old file stays and the temporary
  // is still removed.
  GetFileHooks().rename = [](const char*, const char*) {
    errno = EIO;
    return -1;
  };
  EXPECT_FALSE(AtomicWrite(path, "new"));
  ResetFileHooks();
  EXPECT_EQ(FileType(path + "." + std::to_string(getpid()) + ".tmp"), 0);
  // When given a backup path, a successful write moves the previous contents to it.
  ASSERT_TRUE(AtomicWrite(path, "new", nullptr, path + ".bak"));
  std::string now, backup;
  ASSERT_TRUE(ReadAllBytes(path, now));
  ASSERT_TRUE(ReadAllBytes(path + ".bak", backup));
  EXPECT_EQ(now, "new");
  EXPECT_EQ(backup, "old contents");
}

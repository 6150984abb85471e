// Visits of "Files/" from the game folder.
#include "engine/folders.h"

#include "engine/services/files.h"

std::string EnterFilesFolder() {
  std::string left = CurrentDir();
  ChangeDir("..");
  return left;
}

void ReturnFromFilesFolder(const std::string& left) {
  if (!left.empty()) ChangeDir(left);
}

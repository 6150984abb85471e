// Visits of "Files/" from the game folder.
#include "engine/folders.h"

#include "engine/frame.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

std::string EnterFilesFolder() {
  std::string left = CurrentDir();
  ChangeDir("..");
  return left;
}

void ReturnFromFilesFolder(const std::string& left) {
  if (!left.empty()) ChangeDir(left);
}

bool SaveInFilesFolder(const std::string& name, const std::string& text, std::string& textOnDisk,
                       std::string& shownFailure) {
  // A run that changed nothing never replaces what another copy wrote.
  if (text == textOnDisk) return true;
  const std::string left = EnterFilesFolder();
  std::string why;
  const bool saved = AtomicWrite(name, text, &why);
  if (saved) {
    textOnDisk = text;
  } else {
    WriteLog("\tCould not save " + name + " : " + why);
    // Saved again at every change; once on screen is enough.
    if (shownFailure != why) AddMessage("Could not save " + name + ": " + why, 1);
    shownFailure = why;
  }
  ReturnFromFilesFolder(left);
  return saved;
}

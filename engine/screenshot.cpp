// F11 screenshots. The finished frame is grabbed, then a notice is drawn over
// it and shown while the PNG is compressed; the file never holds the notice.
#include "engine/screenshot.h"

#include "engine/assets.h"
#include "engine/draw_helpers.h"
#include "engine/folders.h"
#include "engine/frame.h"
#include "engine/graphics_mode.h"
#include "engine/identity.h"
#include "engine/services/log.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/graphics.h"

std::string CleanFileName(const std::string& text) {
  std::string out = text;
  for (char bad : std::string("#',`.\\/:|*?\"")) std::erase(out, bad);
  return out;
}

std::string FreeScreenshotName(const std::string& base) {
  std::string name = base + ".png";
  // A bound keeps a folder full of screenshots from looping for ever.
  for (int n = 2; FileType(name) != 0 && n <= 10000; ++n) name = base + " " + std::to_string(n) + ".png";
  return name;
}

Pixmap GrabScreenshot() {
  const GraphicsState& g = Gfx();
  WriteLog("");
  WriteLog("\tScreenshot");
  WriteLog("\tGrabbing Screenshot");
  Pixmap shot = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());

  ResetDrawState();
  SetImageFont(Assets().fonts[5]);
  DrawTextAligned(g.screenWidth / 2, g.screenHeight / 2 - 30, "Saving Screenshot", 1, 1);
  SetImageFont(Assets().fonts[6]);
  DrawTextAligned(g.screenWidth / 2, g.screenHeight / 2 + 30, "Sometimes, this takes a while!", 1, 1);
  return shot;
}

void SaveScreenshot(Pixmap shot) {
  std::string left = EnterFilesFolder();
  std::string base = CleanFileName(gameTitle + " " + gameSubtitle + " (Screenshot_" + CurrentDate() +
                                    "_" + CurrentTime() + ")");
  std::string name = FreeScreenshotName(base);
  WriteLog("\tSaving Screenshot : " + name);
  // Saved here rather than through SavePixmapPNG so the log can say why a save failed.
  std::string png, why = "nothing was grabbed";
  int saved = 0;
  if (shot && !EncodePNG(shot, 9, png)) why = "cannot encode the PNG";
  if (!png.empty()) saved = AtomicWrite(name, png, &why) ? 1 : 0;
  if (!saved) WriteLog("\tCould not save " + name + " : " + why);
  WriteLog("\tSaved Screenshot " + std::to_string(saved));
  WriteLog("");
  if (shot) FreePixmap(shot);

  ReturnFromFilesFolder(left);
  AddMessage("Saved Screenshot", 1);
}

void TakeScreenshot() { SaveScreenshot(GrabScreenshot()); }

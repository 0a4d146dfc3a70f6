/*
 * Two of these routines end the program by throwing ProgramExit with status 1, once the display is
 * closed and the text screen cleared. The other two serve failures the games survive: one turns an
 * exception into a number, the other draws such a number and its location over the picture.
 */
#include "services/error_handling.h"

#include <new>
#include <stdexcept>
#include <string>

#include "platform/number_rules.h"
#include "platform/program_exit.h"
#include "services/dialog_box.h"
#include "services/texts.h"

namespace keltar {

namespace {
void LeavePictureMode(Machine& m) {
  m.display.ClearScreen();
  m.platform().CloseDisplay();
  m.platform().ClearTextScreen();
}
}  // namespace

void EndWithDiskError(Machine& m, Services& s) {
  s.ShowDialog(dialog::kDiskError, dialog::kOpen);
  m.display.StandardPalette();  // the box must show even over a black palette
  while (m.PollKey().count == 0) {
  }
  LeavePictureMode(m);
  throw ProgramExit{1};
}

void EndWithMissingPicture(Machine& m, const PictureMissing& p) {
  const std::string file = p.number == 1 || p.number == 2 ? DataFile(p.number).name : p.file;
  // Comes before WriteText, because it clears the text screen the message goes to.
  LeavePictureMode(m);
  const Texts& texts = TextsFor(m.settings.language);
  m.platform().WriteText(
      13, 20,
      std::string(texts.picture_missing_before) + file + std::string(texts.picture_missing_after));
  throw ProgramExit{1};
}

void ReportRuntimeError(Machine& m, int error, int location) {
  Display& d = m.display;
  d.FillBox(1, 1, 2, 2, 0);
  // Errors 9 and 0 as " 9 0" make four characters, so the box below spans x 0..31.
  const std::string text = NumberText(error) + NumberText(location);
  // Printed text writes whole character cells, their background in colour 0.
  d.FillBox(0, 0, 8 * int(text.size()) - 1, 15, 0);
  d.DrawText(0, 1, text, 15);
}

}  // namespace keltar

namespace keltar {

// Derived types match too: std::bad_array_new_length gives 7.
int RuntimeErrorNumber(const std::exception& e) {
  if (dynamic_cast<const std::out_of_range*>(&e)) return 9;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
  return 51;
}

}  // namespace keltar

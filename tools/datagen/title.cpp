// The title picture behind the main menu.
#include "tools/datagen/pictures.h"

namespace keltar::datagen {

Canvas BuildTitlePicture() {
  Canvas p(640, 480, 1);
  return p;
}

}  // namespace keltar::datagen

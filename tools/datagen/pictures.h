#pragma once
// The two pictures of the game.
#include "tools/datagen/canvas.h"

namespace keltar::datagen {

// The sheet of pieces that the menus and games copy into the off-screen
// store; it is never shown as a whole.
Canvas BuildPiecesPicture();

// The background of the main menu: the title picture.
Canvas BuildTitlePicture();

}  // namespace keltar::datagen

#pragma once
// The whole program on small stand-in pictures, so that a test of the menus
// can tell every piece apart.
#include "program_fixture.h"
#include "test_pictures.h"

namespace keltar::testing {

class ShellFixture : public ProgramFixture {
 protected:
  void PrepareDirectory() override { WriteTestPictures(dir_); }
};

}  // namespace keltar::testing

#pragma once
// Thrown to end the program from anywhere below main (the window was closed,
// "END KELTAR I" was chosen, a fatal message was shown). main catches it and
// returns the status; nothing on disk is ever half written at that point,
// because every file write is a whole record.
namespace keltar {

struct ProgramExit {
  int status = 0;
};

}  // namespace keltar

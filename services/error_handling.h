#pragma once
// How the program ends or reports a failure. The start-up of the program catches
// DiskError and PictureMissing, thrown from wherever a data file failed, and
// ends the program through these; the games report other run-time failures
// in the top-left corner and go on.
#include <exception>

#include "display/data_files.h"
#include "machine/machine.h"
#include "services/services.h"

namespace keltar {

// A level or highscore file failed: the DISK ERROR box naming the data file
// opened last, shown in the standard palette until a key comes; then the
// picture mode ends, the text screen is cleared and the program ends with
// status 1.
[[noreturn]] void EndWithDiskError(Machine& m, Services& s);

// A picture file could not be loaded: the program leaves the picture mode
// and ends with status 1 after the message at row 13, column 20 of the text
// screen, "BILDDATEI  < KEL1PIC1.PQ > NICHT VORHANDEN" (or KEL1PIC2.PQ; in
// English "PICTURE FILE  < KEL1PIC1.PQ > NOT FOUND").
[[noreturn]] void EndWithMissingPicture(Machine& m, const PictureMissing& p);

// The games' report of a run-time failure: the error number and the
// location, each as number text (" 9 0"), written like printed text at the
// top-left corner, in the first text line (pixel rows 0..15 from column 1)
// in colour 15 on character cells cleared to colour 0.
void ReportRuntimeError(Machine& m, int error, int location);

// The error number a report gives an unexpected failure: 9 for an index
// outside a table (std::out_of_range), 7 for memory that ran out
// (std::bad_alloc), 51 for any other internal error.
int RuntimeErrorNumber(const std::exception& e);

}  // namespace keltar

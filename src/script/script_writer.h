// The editor script writer's entry point: the script that redraws an imported
// schematic.
#pragma once

class vrn_circuit;

// Writes the editor script that redraws the imported schematic beside it;
// false (nothing written) when the record has no element array. The script is
// written to a partial file of this writing's own beside it and put in place
// only when every write, the flush and the close succeeded; otherwise the
// partial file is removed, and so is the script that stood there before (or it
// is emptied where it cannot be removed), but never a script another writing
// has put in place meanwhile (script_files.h). The record's script outcome
// tells which, and why. The result does not depend on it: the script is a
// by-product of the import.
bool write_editor_script(vrn_circuit& circuit);

// Records, as a schematic read starts, where its script goes and that none has
// been written yet.
void expect_editor_script(vrn_circuit& circuit);

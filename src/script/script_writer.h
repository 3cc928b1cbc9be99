// The editor script writer's entry point: the script that redraws an imported
// schematic.
#pragma once

class vrn_circuit;

// Writes the editor script that redraws the imported schematic beside it;
// false (nothing written) when the record has no element array. The script is
// written to a partial file beside it and put in place only when every write,
// the flush and the close succeeded; otherwise no script is left there at all.
// The record's script outcome tells which, and why. The result does not depend
// on it: the script is a by-product of the import.
bool write_editor_script(vrn_circuit& circuit);

// Records, as a schematic read starts, where its script goes and that none has
// been written yet.
void expect_editor_script(vrn_circuit& circuit);

// The editor script writer's entry point: the script that redraws an imported
// schematic.
#pragma once

class vrn_circuit;

// Writes the editor script that redraws the imported schematic beside it;
// false (nothing written) when the record has no element array.
bool write_editor_script(vrn_circuit& circuit);

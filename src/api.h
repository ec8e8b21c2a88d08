// The datarefs the plugin publishes for other plugins, EFBs and scripts:
// "Ulvaron/operation_mode" (read and write: 0 Automatic, 1 Manual), "Ulvaron/on_ground" (read
// only), "Ulvaron/selected_stand" (bytes, read and write: the name of the stand the user picked,
// "" for Automatic) and the docking's state, read only: "Ulvaron/status/airport" and
// "Ulvaron/status/stand" (bytes: the loaded airport's id, the served stand's name, "" for none),
// "Ulvaron/status/state" (int: Airport::state_t, INACTIVE without an airport),
// "Ulvaron/status/distance" and "Ulvaron/status/lateral" (float: metres of the nose wheel short
// of the stop and right of the stand's line, 0 while no stand guides) and
// "Ulvaron/status/dgs_type" (int: kMarshaller, kVDGS, -1 for no stand served).
#pragma once

void create_api_drefs();
// Unregisters them all, before the plugin is unloaded.
void destroy_api_drefs();
// Names them to the dataref tools (DataRefEditor, DataRefTool) that are loaded, so that those
// list them; once after start, when every plugin is loaded.
void offer_api_drefs();

int api_getint(void* refcon);
void api_setint(void* refcon, int value);
float api_getfloat(void* refcon);
// Byte datarefs as the simulator reads them: with no buffer the size (the text with its
// terminating NUL), else at most `max` bytes from `offset` on, returning how many were given.
int api_getbytes(void* refcon, void* out, int offset, int max);
// A stand's name written to "Ulvaron/selected_stand" from offset 0, up to `length` bytes or
// the first NUL.
void api_setbytes(void* refcon, void* value, int offset, int length);

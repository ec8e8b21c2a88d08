// The datarefs the plugin publishes for other plugins: "Ulvaron/operation_mode" (read and
// write: 0 Automatic, 1 Manual) and "Ulvaron/on_ground" (read only).
#pragma once

void create_api_drefs();
// Unregisters both, before the plugin is unloaded.
void destroy_api_drefs();

int api_getint(void* refcon);
void api_setint(void* refcon, int value);

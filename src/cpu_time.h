// The process's CPU time, for the figures the plugin logs about its own work.
#pragma once

// Seconds of CPU time the process has used so far, user and system together. Windows' C
// runtime makes std::clock a wall clock, so there it comes from the process's own times.
double ProcessCpuSeconds();

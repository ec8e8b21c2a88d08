// Test-only access to the control window: each test gets a window of its own.
#pragma once

// Forgets the window (after the toolkit's widgets were reset), as at plugin load.
void ForgetWindowForTest();

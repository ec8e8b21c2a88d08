// The control window: the served airport's stands, the stand the user picks, its kind of
// guidance and distance, and manual activation.
#pragma once

// Refreshes the window's view of the airport; with `only_if_visible`, only while it is shown.
void UpdateUI(bool only_if_visible);

// Shows the window, creating it the first time, or hides it.
void ToggleUI();

// Destroys the window with its widgets, if it was made; the next ToggleUI makes it anew.
void DestroyUI();

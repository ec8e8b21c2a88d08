// The control window: the served airport's stands, the stand the user picks, its kind of
// guidance and distance, and manual activation.
#pragma once

// Refreshes the window's view of the airport; with `only_if_visible`, only while it is shown.
void UpdateUI(bool only_if_visible);

// Shows the window, creating it the first time, or hides it.
void ToggleUI();

// Picks stand `stand` (-1: "Automatic") from the cockpit as a click on its line in the list
// picks it: the window is made (hidden) first if need be, and its list shows the pick. Only
// while an airport is served; false, changing nothing, otherwise.
bool PickStand(int stand);
// Picks the line `step` lines below the airport's pick (above it when negative), wrapping
// around the list; false while no airport is served.
bool StepStand(int step);

// Destroys the window with its widgets, if it was made; the next ToggleUI makes it anew.
void DestroyUI();

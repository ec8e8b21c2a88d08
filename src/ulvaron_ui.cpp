#include "ulvaron_ui.h"

// The window does not exist yet, so there is nothing to refresh.
void UpdateUI(bool /*only_if_visible*/) {}

// The window does not exist yet, so there is nothing to show.
void ToggleUI() {}

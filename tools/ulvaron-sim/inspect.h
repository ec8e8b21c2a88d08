// Read-only looks at a simulator root with the plugin's own code: the airports it serves,
// and one airport's stands as the plugin builds them on activation.
#pragma once

#include <ostream>
#include <string>

// The packs of scenery_packs.ini, the markers found in each, the collection's figures, then
// each airport served with its stand count and the pack it comes from. Paths under `xp_root`
// are shown under `shown_root`, the root the user named.
int ListAirports(const std::string& xp_root, const std::string& shown_root, std::ostream& out);

// Every stand of airport `id`: index, name, DGS type and distance, jetway, water, and where
// the type and distance came from (the shipped files from `plugin_dir`), under a header line;
// `tsv`: tab-separated.
int ListStands(const std::string& xp_root, const std::string& plugin_dir, const std::string& id,
               bool tsv, std::ostream& out);

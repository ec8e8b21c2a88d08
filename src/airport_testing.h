// Test-only access to the runtime airport's and its stands' internals.
#pragma once

#include "airport.h"

struct AirportTestAccess {
    static int active_stand(const Airport& a) { return a.active_stand_; }
    static int selected_stand(const Airport& a) { return a.selected_stand_; }
    static bool user_cfg_changed(const Airport& a) { return a.user_cfg_changed_; }
    static Stand& stand(Airport& a, int idx) { return a.stands_.at(idx); }
    static void set_state(Airport& a, Airport::state_t s) { a.state_ = s; }

    static int dgs_type(const Stand& s) { return s.dgs_type_; }
    static float dgs_dist(const Stand& s) { return s.dgs_dist_; }
    static float marshaller_max_dist(const Stand& s) { return s.marshaller_max_dist_; }
    static bool is_wet(const Stand& s) { return s.is_wet_; }
    static XPLMInstanceRef vdgs_inst(const Stand& s) { return s.vdgs_inst_; }
    static const XPLMDrawInfo_t& drawinfo(const Stand& s) { return s.drawinfo_; }
};

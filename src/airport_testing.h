// Test-only access to the runtime airport's and its stands' internals: what no public getter
// shows, and a stand to drive on its own.
#pragma once

#include "airport.h"

struct AirportTestAccess {
    static int active_stand(const Airport& a) { return a.active_stand_; }
    static int selected_stand(const Airport& a) { return a.selected_stand_; }
    static bool user_cfg_changed(const Airport& a) { return a.user_cfg_changed_; }
    static Stand& stand(Airport& a, int idx) { return a.stands_.at(idx); }
    static void set_state(Airport& a, Airport::state_t s) { a.state_ = s; }
    static void set_lr(Airport& a, DgsLr lr) { a.lr_ = lr; }  // the cue the display shows

    static float marshaller_max_dist(const Stand& s) { return s.marshaller_max_dist_; }
    static XPLMInstanceRef vdgs_inst(const Stand& s) { return s.vdgs_inst_; }
};

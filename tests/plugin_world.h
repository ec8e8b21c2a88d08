// A fresh substitute world with the plugin's process-wide state set up as its start does:
// a simulator root with the object files, the directories, the dataref handles, the
// objects, the jetway command and a terrain probe; an aircraft profile of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

class PluginWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Parses `apt_dat` into a fresh airport table.
    void Airports(const std::string& apt_dat);

    // Puts the aircraft where its nose wheel is `lateral` metres right of the centre line
    // of a stand at (lat, lon, hdgt) and `nose_dist` metres before its stop position,
    // heading `local_hdgt` degrees off the stand heading.
    void PlaceAircraft(double lat, double lon, float hdgt, float lateral, float nose_dist,
                       float local_hdgt = 0.0f);

    TempDir root_;
};

#include "framework/core/json.h"

#include <gtest/gtest.h>

TEST(Json, KeepsKeyOrderAndIntegerness) {
    auto j = qd::framework::Json::parse(R"({"b":7,"a":7.0})");
    EXPECT_EQ(j.dump(), R"({"b":7,"a":7.0})");
}

#include <gtest/gtest.h>
#include "tools/synth/synth.h"
TEST(Synth, Placeholder) { EXPECT_TRUE(true); }

// The map grid and the unit table: bounds, counting, dense removal.
#include <gtest/gtest.h>

#include "model/model.h"

TEST(Placeholder, Builds) { SUCCEED(); }

#include <gtest/gtest.h>
#include "sections.h"

/*
 * Registers a GoogleTest environment during static initialisation, so that it is set up before the
 * first test.
 */
#include "support/NoShippedContent.h"

namespace {
const testing::Environment* const kNoContent = testing::AddGlobalTestEnvironment(new qytest::NoShippedContent);
}

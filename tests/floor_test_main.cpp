// The main of the object and flow test binaries, which stand on the game's floors up to flow/:
// the hooks among the layers below the game are registered as the game's start-up registers
// them. The game's own hooks (the scene factory, a block's picture) belong to the floors above,
// which these binaries do not link.
#include <gtest/gtest.h>

#include "app/layer_hooks.h"

int main(int argc, char** argv)
{
    RegisterLayerHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

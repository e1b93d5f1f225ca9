// FluidSynth loaded on demand: its functions are offered only when the library has them all.
#include "platform/audio/fluid_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FluidSynthLibrary, OffersItsFunctionsOnlyWhenEveryOneIsFound)
{
    struct Case { const char* library; bool loads; const char* error; } cases[] = {
        {plat::kFluidSynthLibrary, true, ""},
        {"libquillbramwood-absent.so.0", false, "cannot load FluidSynth (libquillbramwood-absent.so.0: "},
        // A library that loads but is not FluidSynth: every function it lacks is named.
        {"libm.so.6", false, "FluidSynth in libm.so.6 lacks fluid_set_log_function, new_fluid_settings, "},
        {"libm.so.6", false, ", fluid_synth_all_sounds_off"},
    };
    for (const Case& c : cases) {
        const plat::cFluidSynthLibrary library(c.library);
        EXPECT_EQ(library.Api() != nullptr, c.loads) << c.library << ": " << library.Error();
        EXPECT_NE(library.Error().find(c.error), std::string::npos) << library.Error();
        if (c.loads) {
            EXPECT_TRUE(library.Error().empty()) << library.Error();
        }
    }
    const plat::cFluidSynthApi* api = plat::ProgramFluidSynth().Api();
    ASSERT_NE(api, nullptr) << plat::ProgramFluidSynth().Error();
    // The table is filled from the library, not from a link against it.
    fluid_settings_t* settings = api->new_fluid_settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(api->fluid_settings_setint(settings, "synth.polyphony", 64), FLUID_OK);
    api->delete_fluid_settings(settings);
}

}  // namespace

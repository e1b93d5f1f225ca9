#pragma once
// FluidSynth, loaded the first time a synthesiser is made instead of at the program's start: it
// brings a dozen libraries of its own (glib, jack, sndfile, ...) that cost every start several
// milliseconds, while many games never play a MIDI song. The header gives the types and the
// prototypes; the functions are called through the table below.
#include <fluidsynth.h>

#include <memory>
#include <string>

namespace plat {

// The shared library FluidSynth is loaded from: the name the installed package records.
constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";

// Every FluidSynth function the synthesiser calls.
#define QB_FLUID_FUNCTIONS(X)                                                                    \
    X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) \
    X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)       \
    X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_key_pressure) X(fluid_synth_cc)    \
    X(fluid_synth_program_change) X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend)        \
    X(fluid_synth_sysex) X(fluid_synth_write_float) X(fluid_synth_system_reset)                   \
    X(fluid_synth_all_sounds_off)

// The functions, each named as FluidSynth names it.
struct cFluidSynthApi {
#define QB_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    QB_FLUID_FUNCTIONS(QB_FLUID_MEMBER)
#undef QB_FLUID_MEMBER
};

// One load of the library. Its functions are offered only when every one of them was found;
// otherwise Error() says what was missing. The library is never unmapped, even when the last
// handle closes: a synthesiser copied from its table may still be rendering in the mixer.
class cFluidSynthLibrary {
public:
    explicit cFluidSynthLibrary(const char* name);

    // Null when the library could not be loaded whole.
    const cFluidSynthApi* Api() const { return m_Handle ? &m_Api : nullptr; }
    const std::string& Error() const { return m_strError; }

private:
    struct cClose {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, cClose> m_Handle;
    cFluidSynthApi m_Api;
    std::string m_strError;
};

// The program's FluidSynth, loaded by the first call from any thread (the others wait for it).
const cFluidSynthLibrary& ProgramFluidSynth();

}  // namespace plat

/*
 * Opens the FluidSynth shared library with dlopen and fills a table of its functions by name with
 * dlsym. The table and handle are kept only when every function resolves; otherwise only the error
 * text is set, naming the load failure or every missing function. ProgramFluidSynth keeps a single
 * such load in a function-local static.
 */
#include "platform/audio/fluid_library.h"

#include <dlfcn.h>

namespace plat {

namespace {

template <class Function>
bool ResolveFluidFunction(void* handle, const char* name, Function& function, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        // Names build a comma-separated list, for example "fluid_synth_cc, fluid_synth_sysex".
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

void cFluidSynthLibrary::cClose::operator()(void* handle) const { dlclose(handle); }

cFluidSynthLibrary::cFluidSynthLibrary(const char* name)
{
    // RTLD_NODELETE: closing the handle never unmaps the code of a synthesiser still in use.
    std::unique_ptr<void, cClose> handle(dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle) {
        const char* why = dlerror();
        m_strError = std::string("cannot load FluidSynth (") + (why ? why : name) + ")";
        return;
    }
    std::string missing;
    cFluidSynthApi api;
// A missing name does not stop the rest, so the error lists every absent function at once.
#define QB_FLUID_RESOLVE(function) ResolveFluidFunction(handle.get(), #function, api.function, missing);
    QB_FLUID_FUNCTIONS(QB_FLUID_RESOLVE)
#undef QB_FLUID_RESOLVE
    if (!missing.empty()) {
        m_strError = std::string("FluidSynth in ") + name + " lacks " + missing;
        return;
    }
    m_Api = api;
    // The handle is stored last and only on success, which is what makes Api() non-null.
    m_Handle = std::move(handle);
}

const cFluidSynthLibrary& ProgramFluidSynth()
{
    static const cFluidSynthLibrary library(kFluidSynthLibrary);
    return library;
}

}  // namespace plat

/*
 * Asks the sound server for its identity and default output over a short-lived connection, and
 * silences the sound libraries' messages. A reading runs its own event loop on the calling thread:
 * connect, wait until the context is ready or has failed, request the server information, wait for
 * the callback, then tear everything down. Both waits share one deadline, so the caller is held
 * for about a second at most.
 */
#include "platform/audio/DesktopOutput.h"

#include <pulse/pulseaudio.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kt::platform {
namespace {

constexpr auto kAnswerTime = std::chrono::seconds(1);

// Done is kept apart from Id because a failed request also calls back: it ends the wait but leaves
// Id empty, which counts as no answer.
struct SServerAnswer {
    bool Done = false;
    std::string Id;
};

void TakeServerInfo(pa_context*, const pa_server_info* info, void* data)
{
    auto& answer = *static_cast<SServerAnswer*>(data);
    answer.Done = true;
    if (!info)
        return;
    char cookie[16];
    // Eight hex digits and the terminator fit the buffer; a cookie of 0x1a2b gives "server
    // 00001a2b, output " followed by the sink's name.
    std::snprintf(cookie, sizeof cookie, "%08x", info->cookie);
    answer.Id = std::string("server ") + cookie + ", output " +
                (info->default_sink_name ? info->default_sink_name : "");
}

// Runs the loop until `finished` holds or the time is up; false when it is up or the
// loop failed first.
template <typename Finished>
bool RunUntil(pa_mainloop* loop, std::chrono::steady_clock::time_point deadline, Finished finished)
{
    while (!finished()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        // A spent deadline has to be caught before prepare, which takes a negative timeout as
        // waiting without limit. The full second is 1,000,000 microseconds, well within an int.
        if (left.count() <= 0 || pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
            return false;
    }
    return true;
}

// ALSA's errors (a machine without a sound card has a screenful at each try) are dropped.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    // Kept loaded: OpenAL Soft loads the same library, and the handler must stay.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}

} // namespace

SDesktopOutput ReadDesktopOutput()
{
    SDesktopOutput output;
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return output;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "sound output watch");
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
        const bool ready = RunUntil(loop, deadline, [context] {
            const pa_context_state_t state = pa_context_get_state(context);
            // A failed or terminated context ends the wait too, which is why the state is checked
            // again below before anything is requested.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (ready && pa_context_get_state(context) == PA_CONTEXT_READY) {
            SServerAnswer answer;
            if (pa_operation* asking = pa_context_get_server_info(context, TakeServerInfo, &answer)) {
                RunUntil(loop, deadline, [&answer] { return answer.Done; });
                pa_operation_unref(asking);
            }
            output.ServerAnswers = !answer.Id.empty();
            output.Id = answer.Id;
        }
        pa_context_disconnect(context);
    }
    // The context uses the loop's API, so it is released before the loop is freed.
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return output;
}

void QuietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0); // a level the user set stays
        QuietAlsa();
    });
}

} // namespace kt::platform

#include "platform/window/GlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/render/Gl.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlLibrary.h"

namespace platform {

namespace {

struct WindowAndContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// Scales a requested window down to the display's usable area, keeping its aspect ratio.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the title bar and borders.
    double scale = std::min({1.0, 0.95 * usable.w / w, 0.9 * usable.h / h});
    w = std::max(1, int(w * scale));
    h = std::max(1, int(h * scale));
}

#if defined(__SANITIZE_ADDRESS__)
#define LIMBER_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMBER_LEAK_CHECKED 1
#endif
#endif

// The GL driver frees some of its memory only at exit, and is unloaded when the context goes, before the
// leak checker runs; its frames would then show as unknown and could not be told apart from ours. Under
// the leak checker every library loaded so far (the driver with it) stays mapped until the process ends,
// so such reports name their library and the suppression file can match it.
void KeepLoadedLibrariesForLeakCheck() {
#if defined(LIMBER_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

void CloseWindow(WindowAndContext& impl) {
    if (impl.context) SDL_GL_DeleteContext(impl.context);
    if (impl.window) SDL_DestroyWindow(impl.window);
    impl.context = nullptr;
    impl.window = nullptr;
}

// Makes the window and its current GL 3.3 core context with `samples` per pixel, or without any where
// the driver has none to give; the reason when neither can be had (impl stays empty).
std::string OpenWindow(WindowAndContext& impl, const std::string& title, int w, int h, Uint32 flags,
                       int samples) {
    std::string error;
    for (int tried : {samples > 1 ? samples : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, tried > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, tried);
        impl.window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!impl.window) {
            error = SdlError("cannot create a window");
            continue;
        }
        impl.context = SDL_GL_CreateContext(impl.window);
        if (impl.context && SDL_GL_MakeCurrent(impl.window, impl.context) == 0) return {};
        error = SdlError("cannot create an OpenGL 3.3 core context");
        CloseWindow(impl);
    }
    return error;
}

}  // namespace

struct GlWindow::Impl : WindowAndContext {};

GlWindow::GlWindow(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

Result<std::unique_ptr<GlWindow>> GlWindow::Create(const Options& options) {
    // The GL calls go through libepoxy, mapped only now that a window is asked for.
    if (Result<void> gl = GlLibrary().Open(); !gl) return MakeError(gl.ErrorMessage());
    // A touch must drive the pointer once: no mouse events made from touches, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game says when the screen may sleep (Screen::neverSleep); SDL would otherwise always block it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A hidden window with no display to go to draws offscreen straight away, without probing (and
    // complaining about) the desktop drivers first. An SDL_VIDEODRIVER setting still wins.
    if (!options.visible && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return MakeError(SdlError("cannot open a display (set DISPLAY, or run under Xvfb)"));

    // With no display SDL falls back to drawing offscreen: fine for a hidden window, but a visible one
    // would run where nobody can see or close it.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (options.visible && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return MakeError("no display to open a window on (set DISPLAY, or run under Xvfb)");
    }

    int w = std::max(options.width, 1), h = std::max(options.height, 1);
    if (options.fitDisplay && options.visible) FitToDisplay(w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    Uint32 shown = options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    // Hidden windows only lend their context: pictures are drawn into framebuffer objects.
    auto impl = std::make_unique<Impl>();
    std::string error;
    if (!options.visible) {
        error = OpenWindow(*impl, options.title, w, h, flags | shown, 0);
    } else if (options.multisampling) {
        error = OpenWindow(*impl, options.title, w, h, flags | shown,
                           std::clamp(*options.multisampling, 0, kMaxSamples));
    } else {
        // Left open: the renderer decides, and is only known once a context exists. The window is made
        // hidden and without samples; a software renderer keeps it and shows it, a GPU's is made again
        // with them (the samples are fixed when a window is made).
        error = OpenWindow(*impl, options.title, w, h, flags | SDL_WINDOW_HIDDEN, 0);
        if (error.empty()) {
            const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (IsSoftwareRenderer(renderer ? renderer : "")) {
                SDL_ShowWindow(impl->window);
            } else {
                CloseWindow(*impl);
                error = OpenWindow(*impl, options.title, w, h, flags | shown, kGpuSamples);
            }
        }
    }
    if (!impl->context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return MakeError(error);
    }
    if (int version = GlVersion(); version < 33) {
        SDL_GL_DeleteContext(impl->context);
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return MakeError("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                         " found, 3.3 needed");
    }
    KeepLoadedLibrariesForLeakCheck();
    GlContext::Created();
    return std::unique_ptr<GlWindow>(new GlWindow(std::move(impl)));
}

GlWindow::~GlWindow() {
    GlContext::Destroying();
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 GlWindow::WindowSize() const {
    glm::ivec2 s;
    SDL_GetWindowSize(impl->window, &s.x, &s.y);
    return s;
}

glm::ivec2 GlWindow::DrawableSize() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(impl->window, &s.x, &s.y);
    return s;
}

float GlWindow::Dpi() const {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(impl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 96;
    return dpi;
}

int GlWindow::Samples() const {
    // Of the window's own framebuffer, which may be bound to another while drawing.
    GLint bound = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
    return samples;
}

std::string GlWindow::Renderer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "";
}

bool GlWindow::IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(rasteriser) != std::string_view::npos) return true;
    return false;
}

unsigned GlWindow::Id() const {
    return SDL_GetWindowID(impl->window);
}

bool GlWindow::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(impl->window);
}

}  // namespace platform

// Xlib, libwayland-client and fontconfig reached at run time, for the portable archive: its
// program links only the C library, so that it starts on any distribution, and takes the
// system's own Xlib or libwayland-client (the copy SDL has loaded) and fontconfig when they are
// there. eventWait.cpp, legacyTitle.cpp, desktopScale.cpp and japaneseFace.cpp call them by their usual names;
// these definitions stand in for the libraries in the link (MILFEDA_PORTABLE in target.cmake).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <wayland-client.h>

namespace {

// One handle per library for the whole run, or nullptr when the system has none. A call is
// made only once SDL has opened an X11 or a Wayland window, so that window system's library is
// there; without fontconfig the face lookup fails at FcInit and falls back to the game's own
// face.
void* xlib() {
    static void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return library;
}

void* waylandClient() {
    static void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    return library;
}

void* fontconfig() {
    static void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    return library;
}

template <typename Function>
Function symbolOf(void* library, const char* name) {
    return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

// Each stand-in calls the library's function of the same name, or gives the failure value
// when the library or the function is missing.
#define MILFEDA_LOADED(library, result, name, failure, parameters, arguments)              \
    extern "C" result name parameters {                                                     \
        using Function = result(*) parameters;                                              \
        static const Function function = symbolOf<Function>(library(), #name);             \
        return function != nullptr ? function arguments : failure;                          \
    }
#define MILFEDA_LOADED_VOID(library, name, parameters, arguments)                           \
    extern "C" void name parameters {                                                       \
        using Function = void(*) parameters;                                                \
        static const Function function = symbolOf<Function>(library(), #name);             \
        if (function != nullptr) function arguments;                                        \
    }

MILFEDA_LOADED(xlib, int, XPending, 0, (Display * display), (display))
MILFEDA_LOADED(xlib, int, XFlush, 0, (Display * display), (display))
MILFEDA_LOADED(xlib, int, XFree, 0, (void* data), (data))
MILFEDA_LOADED(xlib, char*, XResourceManagerString, nullptr, (Display * display), (display))
MILFEDA_LOADED_VOID(xlib, XSetWMName, (Display * display, Window window, XTextProperty* property),
                    (display, window, property))
MILFEDA_LOADED(xlib, int, Xutf8TextListToTextProperty, XNoMemory,
               (Display * display, char** list, int count, XICCEncodingStyle style,
                XTextProperty* property),
               (display, list, count, style, property))

// Were the library missing (SDL has it loaded before the first wait), the wait would prepare
// nothing and poll no connection (a negative fd), so it sleeps out its timeout, never spins.
MILFEDA_LOADED(waylandClient, int, wl_display_prepare_read, 0, (wl_display * display), (display))
MILFEDA_LOADED(waylandClient, int, wl_display_flush, -1, (wl_display * display), (display))
MILFEDA_LOADED(waylandClient, int, wl_display_get_fd, -1, (wl_display * display), (display))
MILFEDA_LOADED(waylandClient, int, wl_display_read_events, -1, (wl_display * display), (display))
MILFEDA_LOADED_VOID(waylandClient, wl_display_cancel_read, (wl_display * display), (display))

MILFEDA_LOADED(fontconfig, FcBool, FcInit, FcFalse, (), ())
MILFEDA_LOADED_VOID(fontconfig, FcFini, (), ())
MILFEDA_LOADED(fontconfig, FcPattern*, FcPatternCreate, nullptr, (), ())
MILFEDA_LOADED_VOID(fontconfig, FcPatternDestroy, (FcPattern * pattern), (pattern))
MILFEDA_LOADED(fontconfig, FcBool, FcPatternAddString, FcFalse,
               (FcPattern * pattern, const char* object, const FcChar8* text),
               (pattern, object, text))
MILFEDA_LOADED(fontconfig, FcBool, FcPatternAddLangSet, FcFalse,
               (FcPattern * pattern, const char* object, const FcLangSet* languages),
               (pattern, object, languages))
MILFEDA_LOADED(fontconfig, FcResult, FcPatternGetString, FcResultNoMatch,
               (const FcPattern* pattern, const char* object, int n, FcChar8** text),
               (pattern, object, n, text))
MILFEDA_LOADED(fontconfig, FcResult, FcPatternGetInteger, FcResultNoMatch,
               (const FcPattern* pattern, const char* object, int n, int* value),
               (pattern, object, n, value))
MILFEDA_LOADED(fontconfig, FcResult, FcPatternGetCharSet, FcResultNoMatch,
               (const FcPattern* pattern, const char* object, int n, FcCharSet** characters),
               (pattern, object, n, characters))
MILFEDA_LOADED(fontconfig, FcResult, FcPatternGetLangSet, FcResultNoMatch,
               (const FcPattern* pattern, const char* object, int n, FcLangSet** languages),
               (pattern, object, n, languages))
MILFEDA_LOADED(fontconfig, FcBool, FcCharSetHasChar, FcFalse,
               (const FcCharSet* characters, FcChar32 codepoint), (characters, codepoint))
MILFEDA_LOADED(fontconfig, FcLangSet*, FcLangSetCreate, nullptr, (), ())
MILFEDA_LOADED_VOID(fontconfig, FcLangSetDestroy, (FcLangSet * languages), (languages))
MILFEDA_LOADED(fontconfig, FcBool, FcLangSetAdd, FcFalse,
               (FcLangSet * languages, const FcChar8* language), (languages, language))
MILFEDA_LOADED(fontconfig, FcLangResult, FcLangSetHasLang, FcLangDifferentLang,
               (const FcLangSet* languages, const FcChar8* language), (languages, language))
MILFEDA_LOADED(fontconfig, FcBool, FcConfigSubstitute, FcFalse,
               (FcConfig * config, FcPattern* pattern, FcMatchKind kind), (config, pattern, kind))
MILFEDA_LOADED_VOID(fontconfig, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
MILFEDA_LOADED(fontconfig, FcFontSet*, FcFontSort, nullptr,
               (FcConfig * config, FcPattern* pattern, FcBool trim, FcCharSet** coverage,
                FcResult* result),
               (config, pattern, trim, coverage, result))
MILFEDA_LOADED_VOID(fontconfig, FcFontSetDestroy, (FcFontSet * fonts), (fonts))
